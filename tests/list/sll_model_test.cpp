// Random sequences of operations checked, after every step, against a plain
// array holding the order of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "plovikutils.h"
#include "sll_support.h"

namespace {

using sll_test::fill_pattern;
using sll_test::kRecordSize;
using sll_test::link_of;
using sll_test::Record;

constexpr int kRecords = 10;
constexpr int kSteps = 3000;

enum class State { never_linked, on_list, removed, dropped_by_init };

struct Search {
    std::vector<int> seen;
    const Record *base;
    int target;
};

std::int32_t search_cb(void *element, void *arg) {
    Search *s = static_cast<Search *>(arg);
    const int index = static_cast<int>(static_cast<Record *>(element) - s->base);
    s->seen.push_back(index);
    return index == s->target ? -7 : 0;
}

class SllModel : public ::testing::TestWithParam<std::tuple<std::uint32_t, unsigned>> {
protected:
    void SetUp() override {
        offset = std::get<0>(GetParam());
        for (int i = 0; i < kRecords; ++i) fill_pattern(recs[i], static_cast<unsigned>(i));
        pristine = recs;
        ASSERT_EQ(sll_init(&list, offset), 1);
    }

    void *e(int i) { return &recs[i]; }
    int index_of(const void *p) const {
        return p == nullptr ? -1 : static_cast<int>(static_cast<const Record *>(p) - recs.data());
    }
    int pick(std::mt19937 &rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::vector<int> off_list() const {
        std::vector<int> out;
        for (int i = 0; i < kRecords; ++i) {
            if (state[i] != State::on_list)
                out.push_back(i);
        }
        return out;
    }

    void check() {
        ASSERT_EQ(list.signature, SLL_SIGNATURE);
        ASSERT_EQ(list.link_offset, offset);
        ASSERT_EQ(sll_is_empty(&list), model.empty() ? 1 : 0);
        ASSERT_EQ(index_of(list.head), model.empty() ? -1 : model.front());
        ASSERT_EQ(index_of(list.tail), model.empty() ? -1 : model.back());
        ASSERT_EQ(sll_get_head(&list), list.head);
        ASSERT_EQ(sll_get_tail(&list), list.tail);
        for (std::size_t k = 0; k < model.size(); ++k) {
            void *want = k + 1 < model.size() ? e(model[k + 1]) : nullptr;
            ASSERT_EQ(link_of(e(model[k]), offset), want) << "position " << k;
        }
        for (int i = 0; i < kRecords; ++i) {
            const Record &r = recs[i];
            const Record &p = pristine[i];
            switch (state[i]) {
            case State::on_list: break;
            case State::removed: ASSERT_EQ(link_of(&r, offset), nullptr) << "record " << i; break;
            case State::dropped_by_init:
                ASSERT_EQ(link_of(&r, offset), dropped_link[i]) << "record " << i;
                break;
            case State::never_linked:
                ASSERT_EQ(link_of(&r, offset), link_of(&p, offset)) << "record " << i;
                break;
            }
            for (std::size_t b = 0; b < kRecordSize; ++b) {
                if (b >= offset && b < offset + sizeof(void *))
                    continue;
                ASSERT_EQ(r.bytes[b], p.bytes[b]) << "record " << i << " byte " << b;
            }
        }
    }

    void step(std::mt19937 &rng) {
        const int op = pick(rng, 100);
        if (op < 40) {  // link at the head (0-19) or the tail (20-39)
            const bool at_head = op < 20;
            const std::vector<int> free = off_list();
            if (free.empty() || pick(rng, 20) == 0) {
                ASSERT_EQ(at_head ? sll_link_head(&list, nullptr) : sll_link_tail(&list, nullptr),
                          1);
                return;
            }
            const int i = free[static_cast<std::size_t>(pick(rng, static_cast<int>(free.size())))];
            ASSERT_EQ(at_head ? sll_link_head(&list, e(i)) : sll_link_tail(&list, e(i)), 1);
            if (at_head) {
                model.insert(model.begin(), i);
            } else {
                model.push_back(i);
            }
            state[i] = State::on_list;
        } else if (op < 58) {  // unlink any record, on the list or not
            const int i = pick(rng, kRecords);
            auto it = std::find(model.begin(), model.end(), i);
            const bool present = it != model.end();
            ASSERT_EQ(sll_unlink(&list, e(i)), present ? 1 : 0) << "record " << i;
            if (present) {
                model.erase(it);
                state[i] = State::removed;
            }
        } else if (op < 72) {       // unlink the head
            void *out = &pristine;  // never an element: shows whether it was written
            const bool with_out = pick(rng, 2) == 0;
            ASSERT_EQ(sll_unlink_head(&list, with_out ? &out : nullptr), model.empty() ? 0 : 1);
            if (model.empty()) {
                ASSERT_EQ(out, static_cast<void *>(&pristine));
                return;
            }
            if (with_out) {
                ASSERT_EQ(index_of(out), model.front());
            }
            state[model.front()] = State::removed;
            model.erase(model.begin());
        } else if (op < 80) {  // visit every element
            Search s{{}, recs.data(), -1};
            ASSERT_EQ(sll_walk(&list, search_cb, &s, pick(rng, 2) == 0 ? 0 : 3), nullptr);
            ASSERT_EQ(s.seen, model);
        } else if (op < 92) {  // search for a record, on the list or not
            Search s{{}, recs.data(), pick(rng, kRecords)};
            void *found = sll_walk(&list, search_cb, &s, 1);
            auto it = std::find(model.begin(), model.end(), s.target);
            if (it == model.end()) {
                ASSERT_EQ(found, nullptr);
                ASSERT_EQ(s.seen, model);
            } else {
                ASSERT_EQ(index_of(found), s.target);
                ASSERT_EQ(s.seen, std::vector<int>(model.begin(), it + 1));
            }
        } else if (op < 98) {  // step from a record
            const int i = pick(rng, kRecords);
            void *next = sll_get_next(&list, e(i));
            auto it = std::find(model.begin(), model.end(), i);
            if (it != model.end()) {
                ASSERT_EQ(index_of(next), it + 1 == model.end() ? -1 : *(it + 1));
            } else if (state[i] == State::removed) {
                ASSERT_EQ(next, nullptr);
            }
        } else {  // set the header up again: the list forgets its elements
            for (std::size_t k = 0; k < model.size(); ++k) {
                const int i = model[k];
                state[i] = State::dropped_by_init;
                dropped_link[i] = k + 1 < model.size() ? e(model[k + 1]) : nullptr;
            }
            model.clear();
            ASSERT_EQ(sll_init(&list, offset), 1);
        }
    }

    std::uint32_t offset = 0;
    std::array<Record, kRecords> recs{};
    std::array<Record, kRecords> pristine{};
    std::array<State, kRecords> state{};
    std::array<void *, kRecords> dropped_link{};
    std::vector<int> model;
    sll_list list{};
};

TEST_P(SllModel, RandomOperations) {
    std::mt19937 rng(std::get<1>(GetParam()));
    for (int n = 0; n < kSteps; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NO_FATAL_FAILURE(step(rng));
        ASSERT_NO_FATAL_FAILURE(check());
    }
}

// 4, 12 and 20 put an 8-byte link word off its natural alignment.
INSTANTIATE_TEST_SUITE_P(OffsetsAndSeeds, SllModel,
                         ::testing::Combine(::testing::Values(0u, 4u, 12u, 20u, 32u),
                                            ::testing::Values(1u, 2024u, 77777u)));

}  // namespace
