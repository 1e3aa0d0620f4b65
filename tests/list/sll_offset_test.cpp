// Link words at every multiple of 4 inside a record, and one record on two
// lists at once: the list touches its own link word and nothing else.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plovikutils.h"
#include "sll_support.h"

namespace {

using sll_test::expect_list;
using sll_test::fill_pattern;
using sll_test::kRecordSize;
using sll_test::link_of;
using sll_test::Record;

// True when the bytes of `now` equal `then` outside the given link words.
bool same_outside(const Record &now, const Record &then,
                  const std::vector<std::uint32_t> &offsets) {
    for (std::size_t i = 0; i < kRecordSize; ++i) {
        bool in_link = false;
        for (std::uint32_t off : offsets) {
            // With 8-byte pointers an offset of 4 excuses bytes 4 to 11; the end is exclusive.
            if (i >= off && i < off + sizeof(void *))
                in_link = true;
        }
        if (!in_link && now.bytes[i] != then.bytes[i])
            return false;
    }
    return true;
}

TEST(SllOffsets, EveryMultipleOfFour) {
    // The bound keeps the whole link word inside the record, so the last offset tried is the
    // highest multiple of 4 at which a pointer still fits.
    for (std::uint32_t off = 0; off + sizeof(void *) <= kRecordSize; off += 4) {
        SCOPED_TRACE(off);
        std::array<Record, 3> recs{};
        for (unsigned i = 0; i < recs.size(); ++i) fill_pattern(recs[i], i + off);
        // The copy must be taken before the first link, as it is the reference for bytes the list
        // may not touch.
        const auto pristine = recs;
        sll_list list;
        ASSERT_EQ(sll_init(&list, off), 1);
        for (Record &r : recs) ASSERT_EQ(sll_link_tail(&list, &r), 1);
        expect_list(list, {&recs[0], &recs[1], &recs[2]});
        EXPECT_EQ(sll_get_next(&list, &recs[0]), &recs[1]);
        ASSERT_EQ(sll_unlink(&list, &recs[1]), 1);
        expect_list(list, {&recs[0], &recs[2]});
        EXPECT_EQ(link_of(&recs[1], off), nullptr);
        for (std::size_t i = 0; i < recs.size(); ++i) {
            EXPECT_TRUE(same_outside(recs[i], pristine[i], {off})) << i;
        }
    }
}

// Returning 0 lets the walk go on, so the vector ends up with each element in list order.
std::int32_t collect(void *element, void *arg) {
    static_cast<std::vector<void *> *>(arg)->push_back(element);
    return 0;
}

// Offsets 4 and 12: both words are misaligned where pointers have 8 bytes.
TEST(SllOffsets, OneRecordOnTwoLists) {
    // With 8-byte pointers the first word covers bytes 4 to 11 and the second starts at 12. They
    // touch, so a write running past the first would damage the second list.
    constexpr std::uint32_t kA = 4;
    constexpr std::uint32_t kB = 12;
    std::array<Record, 4> recs{};
    for (unsigned i = 0; i < recs.size(); ++i) fill_pattern(recs[i], i);
    const auto pristine = recs;
    Record *r0 = &recs[0], *r1 = &recs[1], *r2 = &recs[2], *r3 = &recs[3];

    sll_list a;
    sll_list b;
    ASSERT_EQ(sll_init(&a, kA), 1);
    ASSERT_EQ(sll_init(&b, kB), 1);
    ASSERT_EQ(sll_link_tail(&a, r0), 1);
    ASSERT_EQ(sll_link_tail(&a, r1), 1);
    ASSERT_EQ(sll_link_tail(&a, r2), 1);
    // List b takes the shared records in another order, r2 before r0, and r3 goes in front. A
    // mix-up of the two link words would therefore show as a wrong order.
    ASSERT_EQ(sll_link_tail(&b, r2), 1);
    ASSERT_EQ(sll_link_tail(&b, r0), 1);
    ASSERT_EQ(sll_link_head(&b, r3), 1);
    expect_list(a, {r0, r1, r2});
    expect_list(b, {r3, r2, r0});

    std::vector<void *> seen;
    EXPECT_EQ(sll_walk(&b, collect, &seen, 0), nullptr);
    EXPECT_EQ(seen, (std::vector<void *>{r3, r2, r0}));

    ASSERT_EQ(sll_unlink(&a, r2), 1);  // the tail of a, the middle of b
    expect_list(a, {r0, r1});
    expect_list(b, {r3, r2, r0});
    // Record r2 now has null in its word for a while its word for b still leads to r0: leaving one
    // list does not take it off the other.
    EXPECT_EQ(link_of(r2, kA), nullptr);
    EXPECT_EQ(link_of(r2, kB), r0);

    void *out = nullptr;
    // Here r0 is the head of a but the tail of b, so b must keep it as its last element.
    ASSERT_EQ(sll_unlink_head(&a, &out), 1);
    EXPECT_EQ(out, r0);
    expect_list(a, {r1});
    expect_list(b, {r3, r2, r0});

    // After all links and unlinks, both words are excused together and the remaining bytes must
    // match the pattern.
    for (std::size_t i = 0; i < recs.size(); ++i) {
        EXPECT_TRUE(same_outside(recs[i], pristine[i], {kA, kB})) << i;
    }
}

}  // namespace
