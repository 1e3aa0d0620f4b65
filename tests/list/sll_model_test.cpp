// Random sequences of operations checked, after every step, against the
// plain list: the order of its elements and every byte of the records.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "plovikutils.h"
#include "reference/list.h"
#include "sll_support.h"

namespace {

using sll_test::fill_pattern;
using sll_test::kRecordSize;
using sll_test::Record;

constexpr int kRecords = 10;
constexpr int kSteps = 3000;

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
        static_assert(sizeof recs == kRecords * kRecordSize, "records back to back");
        model.emplace(recs[0].bytes.data(), kRecords, kRecordSize);
        ASSERT_EQ(sll_init(&list, offset), 1);
        model->init(offset);
    }

    void *e(int i) { return &recs[i]; }
    int index_of(const void *p) const {
        return p == nullptr ? -1 : static_cast<int>(static_cast<const Record *>(p) - recs.data());
    }
    int pick(std::mt19937 &rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::vector<int> off_list() const {
        std::vector<int> out;
        for (int i = 0; i < kRecords; ++i) {
            if (!model->on_list(i))
                out.push_back(i);
        }
        return out;
    }

    // The header against the model's ends, and every byte of every record:
    // the link words of the records on the list, of those removed (null), of
    // those the list forgot when set up again (what they held) and of those
    // never linked (the pattern), and all the other bytes untouched.
    void check() {
        const std::vector<int> &order = model->order();
        ASSERT_EQ(list.signature, SLL_SIGNATURE);
        ASSERT_EQ(list.link_offset, offset);
        ASSERT_EQ(sll_is_empty(&list), order.empty() ? 1 : 0);
        ASSERT_EQ(index_of(list.head), order.empty() ? -1 : order.front());
        ASSERT_EQ(index_of(list.tail), order.empty() ? -1 : order.back());
        ASSERT_EQ(sll_get_head(&list), list.head);
        ASSERT_EQ(sll_get_tail(&list), list.tail);
        for (int i = 0; i < kRecords; ++i) {
            for (std::size_t b = 0; b < kRecordSize; ++b) {
                ASSERT_EQ(recs[i].bytes[b], model->bytes(i)[b]) << "record " << i << " byte " << b;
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
                model->link_head(i);
            } else {
                model->link_tail(i);
            }
        } else if (op < 58) {  // unlink any record, on the list or not
            const int i = pick(rng, kRecords);
            const bool present = model->unlink(i);
            ASSERT_EQ(sll_unlink(&list, e(i)), present ? 1 : 0) << "record " << i;
        } else if (op < 72) {   // unlink the head
            void *out = &list;  // never an element: shows whether it was written
            const bool with_out = pick(rng, 2) == 0;
            const int first = model->unlink_head();
            ASSERT_EQ(sll_unlink_head(&list, with_out ? &out : nullptr), first < 0 ? 0 : 1);
            if (first < 0) {
                ASSERT_EQ(out, static_cast<void *>(&list));
                return;
            }
            if (with_out) {
                ASSERT_EQ(index_of(out), first);
            }
        } else if (op < 80) {  // visit every element
            Search s{{}, recs.data(), -1};
            ASSERT_EQ(sll_walk(&list, search_cb, &s, pick(rng, 2) == 0 ? 0 : 3), nullptr);
            ASSERT_EQ(s.seen, model->order());
        } else if (op < 92) {  // search for a record, on the list or not
            Search s{{}, recs.data(), pick(rng, kRecords)};
            void *found = sll_walk(&list, search_cb, &s, 1);
            int want = -1;
            const std::vector<int> visits = model->walk(
                1, [&](int i) { return i == s.target; }, want);
            ASSERT_EQ(index_of(found), want);
            ASSERT_EQ(s.seen, visits);
        } else if (op < 98) {  // step from a record: whatever its link word holds
            const int i = pick(rng, kRecords);
            ASSERT_EQ(sll_get_next(&list, e(i)), model->link_of(i)) << "record " << i;
        } else {  // set the header up again: the list forgets its elements
            model->init(offset);
            ASSERT_EQ(sll_init(&list, offset), 1);
        }
    }

    std::uint32_t offset = 0;
    std::array<Record, kRecords> recs{};
    std::optional<reference::list_model> model;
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
