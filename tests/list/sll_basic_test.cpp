// Set-up, linking, unlinking and stepping on a well-formed list.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plovikutils.h"
#include "sll_support.h"

namespace {

using sll_test::bytes_of;
using sll_test::expect_list;
using sll_test::fill_pattern;
using sll_test::link_of;
using sll_test::Record;
using sll_test::set_link;
using sll_test::stale_pointer;

// A multiple of 4, as sll_init demands, and of 8 too, so the offset suits pointers of either
// width.
constexpr std::uint32_t kOffset = 8;

// Five records whose link words hold a stale value until the list writes them.
class ListTest : public ::testing::Test {
protected:
    // The pattern goes in before the link word, because filling afterwards could overwrite the
    // stale pointer. That pointer makes a missing write show: a list that fails to end its chain
    // with null would lead to it.
    void SetUp() override {
        for (unsigned i = 0; i < recs.size(); ++i) {
            fill_pattern(recs[i], i);
            set_link(&recs[i], kOffset, stale_pointer());
        }
        ASSERT_EQ(sll_init(&list, kOffset), 1);
    }
    void *e(std::size_t i) { return &recs[i]; }
    // A failed ASSERT in here returns from this helper alone; the calling test runs on with a
    // shorter list.
    void link_tail_all(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(sll_link_tail(&list, e(i)), 1);
    }
    std::vector<void *> elems(std::initializer_list<std::size_t> idx) {
        std::vector<void *> out;
        for (std::size_t i : idx) out.push_back(e(i));
        return out;
    }

    // The list stores addresses inside this array, so the records must stay in place while they
    // are linked.
    std::array<Record, 5> recs{};
    sll_list list{};
};

struct InitCase {
    std::uint32_t offset;
    int result;
};

// Accepted offsets are the multiples of 4, from 0 up to 0xfffffffc, the largest that 32 bits hold.
// 0x80000002 is refused for its low bits, not its size. Offsets far beyond a record are harmless
// here because no element is ever linked with them.
constexpr InitCase kInitCases[] = {
    {0, 1}, {4, 1}, {8, 1}, {12, 1}, {0x100, 1},       {0xfffffffcu, 1}, {1, 0},
    {2, 0}, {3, 0}, {6, 0}, {9, 0},  {0x80000002u, 0}, {0xffffffffu, 0},
};

TEST(SllInit, OffsetsOnUnsetStorage) {
    for (const InitCase &c : kInitCases) {
        SCOPED_TRACE(c.offset);
        sll_list list;
        // Known non-zero bytes stand in for unset storage, so a refused call can be compared byte
        // for byte and an accepted one must write every field checked below.
        std::memset(&list, 0xa5, sizeof list);
        const auto before = bytes_of(list);
        ASSERT_EQ(sll_init(&list, c.offset), c.result);
        if (c.result == 1) {
            EXPECT_EQ(list.head, nullptr);
            EXPECT_EQ(list.tail, nullptr);
            EXPECT_EQ(list.link_offset, c.offset);
            EXPECT_EQ(list.signature, SLL_SIGNATURE);
            EXPECT_EQ(sll_is_initialized(&list), 1);
            EXPECT_EQ(sll_is_empty(&list), 1);
        } else {
            EXPECT_EQ(bytes_of(list), before);
            EXPECT_EQ(sll_is_initialized(&list), 0);
        }
    }
}

// The offset has to be judged before any field is written; clearing head first and refusing
// afterwards would lose the three elements.
TEST_F(ListTest, RefusedOffsetLeavesAHeldListAlone) {
    link_tail_all(3);
    const auto before = bytes_of(list);
    for (const InitCase &c : kInitCases) {
        if (c.result == 1)
            continue;
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(sll_init(&list, c.offset), 0);
        EXPECT_EQ(bytes_of(list), before);
    }
    expect_list(list, elems({0, 1, 2}));
}

// Setting up again resets the header without walking the old chain, so 0 still points to 1 and 1
// to 2. Such records can be linked again, since linking overwrites their words.
TEST_F(ListTest, InitEmptiesAHeldListAndKeepsLinkWords) {
    link_tail_all(3);
    ASSERT_EQ(sll_init(&list, kOffset), 1);
    expect_list(list, {});
    EXPECT_EQ(link_of(e(0), kOffset), e(1));
    EXPECT_EQ(link_of(e(1), kOffset), e(2));
    EXPECT_EQ(link_of(e(2), kOffset), nullptr);
}

TEST_F(ListTest, IsEmptyFollowsTheFirstLink) {
    EXPECT_EQ(sll_is_empty(&list), 1);
    ASSERT_EQ(sll_link_head(&list, e(0)), 1);
    EXPECT_EQ(sll_is_empty(&list), 0);
}

// SetUp left a stale pointer in the record, so linking it as the sole element must store null
// there, not leave the word as found.
TEST_F(ListTest, LinkHeadOnEmptyClearsAStaleLinkWord) {
    ASSERT_EQ(sll_link_head(&list, e(0)), 1);
    expect_list(list, elems({0}));
}

TEST_F(ListTest, LinkHeadKeepsTail) {
    link_tail_all(2);
    ASSERT_EQ(sll_link_head(&list, e(2)), 1);
    EXPECT_EQ(list.tail, e(1));
    expect_list(list, elems({2, 0, 1}));
}

TEST_F(ListTest, LinkTailInOrderClearsLastLinkWord) {
    link_tail_all(3);
    expect_list(list, elems({0, 1, 2}));
}

TEST_F(ListTest, LinkHeadInReverseGivesTheSameOrder) {
    // The test comes before the decrement, so the body sees 2, 1, 0 and the unsigned index never
    // wraps while in use.
    for (std::size_t i = 3; i-- > 0;) ASSERT_EQ(sll_link_head(&list, e(i)), 1);
    expect_list(list, elems({0, 1, 2}));
}

// A null element counts as success (1) yet changes nothing, on an empty list as on one with
// elements. The set-up inside the loop gives the second function an empty list again.
TEST_F(ListTest, NullElementLinksNothing) {
    using LinkFn = int (*)(sll_list *, void *);
    for (LinkFn fn : {LinkFn{sll_link_head}, LinkFn{sll_link_tail}}) {
        ASSERT_EQ(sll_init(&list, kOffset), 1);
        EXPECT_EQ(fn(&list, nullptr), 1);
        expect_list(list, {});
        link_tail_all(2);
        const auto before = bytes_of(list);
        EXPECT_EQ(fn(&list, nullptr), 1);
        EXPECT_EQ(bytes_of(list), before);
        expect_list(list, elems({0, 1}));
    }
}

// Every position of lists of one to five elements: the neighbours close up,
// head and tail follow, and the removed element's link word becomes null.
TEST_F(ListTest, UnlinkEveryPosition) {
    // Lengths 1 to 5 with each position give 1+2+3+4+5 = 15 cases, among them the sole element,
    // the head, the middle and the tail. Setting up the list each time is enough, as linking
    // rewrites the words left by the previous case.
    for (std::size_t n = 1; n <= recs.size(); ++n) {
        for (std::size_t victim = 0; victim < n; ++victim) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " victim=" << victim);
            ASSERT_EQ(sll_init(&list, kOffset), 1);
            link_tail_all(n);
            std::vector<void *> expected;
            for (std::size_t i = 0; i < n; ++i) {
                if (i != victim)
                    expected.push_back(e(i));
            }
            EXPECT_EQ(sll_unlink(&list, e(victim)), 1);
            EXPECT_EQ(link_of(e(victim), kOffset), nullptr);
            expect_list(list, expected);
        }
    }
}

TEST_F(ListTest, UnlinkOfAnAbsentElementChangesNothing) {
    link_tail_all(3);
    set_link(e(3), kOffset, e(1));  // a stale word that points into the list
    const auto list_before = bytes_of(list);
    // The records are compared as well as the header: an unlink that cleared the word of record 3
    // before finding it absent would pass the header check but fail this one.
    const auto recs_before = bytes_of(recs);
    EXPECT_EQ(sll_unlink(&list, e(3)), 0);
    EXPECT_EQ(sll_unlink(&list, nullptr), 0);
    EXPECT_EQ(bytes_of(list), list_before);
    EXPECT_EQ(bytes_of(recs), recs_before);

    ASSERT_EQ(sll_init(&list, kOffset), 1);
    const auto empty_before = bytes_of(list);
    EXPECT_EQ(sll_unlink(&list, e(0)), 0);
    EXPECT_EQ(bytes_of(list), empty_before);
}

TEST_F(ListTest, UnlinkHead) {
    link_tail_all(3);
    // Starting from a stale value shows whether the call wrote the pointer: it must on success,
    // and must leave it alone when the list is empty.
    void *out = stale_pointer();
    EXPECT_EQ(sll_unlink_head(&list, &out), 1);
    EXPECT_EQ(out, e(0));
    EXPECT_EQ(link_of(e(0), kOffset), nullptr);
    expect_list(list, elems({1, 2}));

    // The out pointer is optional; without it the head is still removed and its link word cleared.
    EXPECT_EQ(sll_unlink_head(&list, nullptr), 1);
    EXPECT_EQ(link_of(e(1), kOffset), nullptr);
    expect_list(list, elems({2}));

    EXPECT_EQ(sll_unlink_head(&list, &out), 1);
    EXPECT_EQ(out, e(2));
    expect_list(list, {});

    out = stale_pointer();
    EXPECT_EQ(sll_unlink_head(&list, &out), 0);
    EXPECT_EQ(out, stale_pointer());
}

TEST_F(ListTest, GetNext) {
    link_tail_all(3);
    EXPECT_EQ(sll_get_next(&list, e(0)), e(1));
    EXPECT_EQ(sll_get_next(&list, e(1)), e(2));
    EXPECT_EQ(sll_get_next(&list, e(2)), nullptr);
    EXPECT_EQ(sll_get_next(&list, nullptr), nullptr);
    ASSERT_EQ(sll_unlink(&list, e(1)), 1);
    // The step reads the element's own link word, so a removed element gives null rather than its
    // former neighbour. Code that unlinks during a walk must fetch the next element first.
    EXPECT_EQ(sll_get_next(&list, e(1)), nullptr);
    EXPECT_EQ(sll_get_next(&list, e(0)), e(2));
}

// The header is an interface: field order and widths written out by hand.
TEST(SllLayout, HeaderFields) {
    constexpr std::size_t p = sizeof(void *);
    EXPECT_EQ(offsetof(sll_list, head), 0u);
    EXPECT_EQ(offsetof(sll_list, tail), p);
    EXPECT_EQ(offsetof(sll_list, link_offset), 2 * p);
    EXPECT_EQ(offsetof(sll_list, signature), 2 * p + 4);

    Record a;
    Record b;
    fill_pattern(a, 1);
    fill_pattern(b, 2);
    // The chain is also made by hand, a to b to null at offset 4, so no list function has prepared
    // anything the checks rely on.
    set_link(&a, 4, &b);
    set_link(&b, 4, nullptr);
    alignas(sll_list) std::byte raw[sizeof(sll_list)] = {};
    void *head = &a;
    void *tail = &b;
    const std::uint32_t offset = 4;
    const std::uint32_t signature = SLL_SIGNATURE;
    // Each field is copied to its expected place as raw bytes, bypassing sll_init. If the library
    // read the fields in another order, the getters below would return wrong pointers.
    std::memcpy(raw, &head, p);
    std::memcpy(raw + p, &tail, p);
    std::memcpy(raw + 2 * p, &offset, 4);
    std::memcpy(raw + 2 * p + 4, &signature, 4);
    sll_list list;
    std::memcpy(&list, raw, sizeof list);
    EXPECT_EQ(sll_is_initialized(&list), 1);
    EXPECT_EQ(sll_get_head(&list), &a);
    EXPECT_EQ(sll_get_tail(&list), &b);
    EXPECT_EQ(sll_get_next(&list, &a), &b);
}

}  // namespace
