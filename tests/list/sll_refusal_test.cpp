// Headers that are not set up, and null headers: every call refuses and
// writes nothing, neither in the header nor in any element.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "plovikutils.h"
#include "sll_support.h"

namespace {

using sll_test::bytes_of;
using sll_test::fill_pattern;
using sll_test::Record;
using sll_test::stale_pointer;

int g_calls = 0;

std::int32_t count_call(void *, void *) {
    ++g_calls;
    return 1;
}

struct Storage {
    sll_list list{};
    std::array<Record, 3> recs{};  // recs[0], recs[1] on the list, recs[2] off it
};

// A real two-element list whose signature is then overwritten: if any call
// ignored the signature it would find real elements to write to.
Storage make_storage(std::uint32_t signature) {
    Storage s;
    for (unsigned i = 0; i < s.recs.size(); ++i) fill_pattern(s.recs[i], i + 7);
    EXPECT_EQ(sll_init(&s.list, 4), 1);
    EXPECT_EQ(sll_link_tail(&s.list, &s.recs[0]), 1);
    EXPECT_EQ(sll_link_tail(&s.list, &s.recs[1]), 1);
    s.list.signature = signature;
    return s;
}

constexpr std::uint32_t kWrongSignatures[] = {
    0u,          1u, SLL_SIGNATURE ^ 1u, SLL_SIGNATURE ^ 0x80000000u,
    0x966ac353u,  // the signature with its bytes swapped
    0xffffffffu,
};

TEST(SllRefusal, WrongSignature) {
    for (std::uint32_t sig : kWrongSignatures) {
        SCOPED_TRACE(testing::Message() << std::hex << sig);
        Storage s = make_storage(sig);
        const auto before = bytes_of(s);
        void *on0 = &s.recs[0];
        void *on1 = &s.recs[1];
        void *off = &s.recs[2];
        g_calls = 0;

        EXPECT_EQ(sll_is_initialized(&s.list), 0);
        EXPECT_EQ(sll_is_empty(&s.list), 1);
        EXPECT_EQ(sll_get_head(&s.list), nullptr);
        EXPECT_EQ(sll_get_tail(&s.list), nullptr);
        EXPECT_EQ(sll_get_next(&s.list, on0), nullptr);
        for (std::int32_t mode : {0, 1}) {
            EXPECT_EQ(sll_walk(&s.list, count_call, nullptr, mode), nullptr);
        }
        EXPECT_EQ(sll_link_head(&s.list, off), 0);
        EXPECT_EQ(sll_link_head(&s.list, nullptr), 0);
        EXPECT_EQ(sll_link_tail(&s.list, off), 0);
        EXPECT_EQ(sll_link_tail(&s.list, nullptr), 0);
        EXPECT_EQ(sll_unlink(&s.list, on0), 0);
        EXPECT_EQ(sll_unlink(&s.list, on1), 0);
        void *out = stale_pointer();
        EXPECT_EQ(sll_unlink_head(&s.list, &out), 0);
        EXPECT_EQ(out, stale_pointer());
        EXPECT_EQ(sll_unlink_head(&s.list, nullptr), 0);

        EXPECT_EQ(g_calls, 0);
        EXPECT_EQ(bytes_of(s), before);
    }
}

// Storage that was never set up is set up by sll_init whatever it held.
TEST(SllRefusal, InitTakesAnyUnsetStorage) {
    Storage s = make_storage(0u);
    EXPECT_EQ(sll_init(&s.list, 12), 1);
    EXPECT_EQ(sll_is_initialized(&s.list), 1);
    EXPECT_EQ(sll_is_empty(&s.list), 1);
    EXPECT_EQ(s.list.link_offset, 12u);
}

TEST(SllRefusal, NullHeader) {
    Record r;
    fill_pattern(r, 3);
    const auto before = bytes_of(r);
    g_calls = 0;

    EXPECT_EQ(sll_init(nullptr, 0), 0);
    EXPECT_EQ(sll_is_initialized(nullptr), 0);
    EXPECT_EQ(sll_is_empty(nullptr), 1);
    EXPECT_EQ(sll_link_head(nullptr, &r), 0);
    EXPECT_EQ(sll_link_tail(nullptr, &r), 0);
    EXPECT_EQ(sll_get_head(nullptr), nullptr);
    EXPECT_EQ(sll_get_tail(nullptr), nullptr);
    EXPECT_EQ(sll_get_next(nullptr, &r), nullptr);
    EXPECT_EQ(sll_walk(nullptr, count_call, nullptr, 0), nullptr);
    EXPECT_EQ(sll_unlink(nullptr, &r), 0);
    void *out = stale_pointer();
    EXPECT_EQ(sll_unlink_head(nullptr, &out), 0);
    EXPECT_EQ(out, stale_pointer());

    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(bytes_of(r), before);
}

}  // namespace
