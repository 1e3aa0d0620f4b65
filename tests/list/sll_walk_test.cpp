// sll_walk: search and visit modes, and callbacks that change the list.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "plovikutils.h"
#include "sll_support.h"

namespace {

using sll_test::expect_list;
using sll_test::fill_pattern;
using sll_test::link_of;
using sll_test::Record;

constexpr std::uint32_t kOffset = 12;

struct Walk {
    sll_list *list = nullptr;
    std::vector<void *> seen;
    void *target = nullptr;  // element for which the callback answers `verdict`
    std::int32_t verdict = 1;
    void *to_unlink = nullptr;     // unlinked during the first visit when set
    void *append_after = nullptr;  // linked at the tail when the old tail is visited
    void *expected_arg = nullptr;
    bool arg_ok = true;
};

std::int32_t visit(void *element, void *arg) {
    Walk *w = static_cast<Walk *>(arg);
    if (arg != w->expected_arg)
        w->arg_ok = false;
    w->seen.push_back(element);
    if (w->to_unlink != nullptr) {
        EXPECT_EQ(sll_unlink(w->list, w->to_unlink), 1);
        w->to_unlink = nullptr;
    }
    if (w->append_after != nullptr && element == sll_get_tail(w->list)) {
        EXPECT_EQ(sll_link_tail(w->list, w->append_after), 1);
        w->append_after = nullptr;
    }
    return element == w->target ? w->verdict : 0;
}

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (unsigned i = 0; i < recs.size(); ++i) fill_pattern(recs[i], i);
        ASSERT_EQ(sll_init(&list, kOffset), 1);
        for (std::size_t i = 0; i < 3; ++i) ASSERT_EQ(sll_link_tail(&list, e(i)), 1);
        w.list = &list;
        w.expected_arg = &w;
    }
    void *e(std::size_t i) { return &recs[i]; }
    std::vector<void *> first(std::size_t n) {
        std::vector<void *> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(e(i));
        return out;
    }

    std::array<Record, 4> recs{};
    sll_list list{};
    Walk w;
};

struct ModeCase {
    std::int32_t mode;
    std::int32_t verdict;
    std::size_t visited;  // of E1, E2, E3
    bool stops_at_e2;
};

// Only mode 1 searches, and it takes any nonzero verdict, whatever its bits.
constexpr ModeCase kModeCases[] = {
    {1, 1, 2, true},       {1, -1, 2, true},          {1, INT32_MIN, 2, true}, {1, 0x100, 2, true},
    {1, 0x10000, 2, true}, {1, INT32_MAX, 2, true},   {0, 1, 3, false},        {2, 1, 3, false},
    {-1, 1, 3, false},     {INT32_MIN, -1, 3, false}, {0x101, 1, 3, false},    {1, 0, 3, false},
};

TEST_F(WalkTest, Modes) {
    for (const ModeCase &c : kModeCases) {
        SCOPED_TRACE(testing::Message() << "mode=" << c.mode << " verdict=" << c.verdict);
        w.seen.clear();
        w.target = e(1);
        w.verdict = c.verdict;
        void *result = sll_walk(&list, visit, &w, c.mode);
        EXPECT_EQ(result, c.stops_at_e2 ? e(1) : nullptr);
        EXPECT_EQ(w.seen, first(c.visited));
        EXPECT_TRUE(w.arg_ok);
        expect_list(list, first(3));
    }
}

TEST_F(WalkTest, SearchFindsTheFirstMatchOnly) {
    w.target = e(0);
    EXPECT_EQ(sll_walk(&list, visit, &w, 1), e(0));
    EXPECT_EQ(w.seen, first(1));
}

TEST_F(WalkTest, EmptyListCallsNothing) {
    ASSERT_EQ(sll_init(&list, kOffset), 1);
    for (std::int32_t mode : {0, 1}) {
        EXPECT_EQ(sll_walk(&list, visit, &w, mode), nullptr);
    }
    EXPECT_TRUE(w.seen.empty());
}

TEST_F(WalkTest, NullCallbackVisitsNothing) {
    for (std::int32_t mode : {0, 1}) {
        EXPECT_EQ(sll_walk(&list, nullptr, &w, mode), nullptr);
    }
    expect_list(list, first(3));
}

// The next element is read after the callback: unlinking the current one
// clears its link word and so ends the walk there.
TEST_F(WalkTest, UnlinkingTheCurrentElementEndsTheWalk) {
    w.to_unlink = e(0);
    EXPECT_EQ(sll_walk(&list, visit, &w, 0), nullptr);
    EXPECT_EQ(w.seen, first(1));
    EXPECT_EQ(link_of(e(0), kOffset), nullptr);
    expect_list(list, {e(1), e(2)});
}

// A walk that looked ahead before the callback would visit the removed E2.
TEST_F(WalkTest, UnlinkingTheNextElementSkipsIt) {
    w.to_unlink = e(1);
    EXPECT_EQ(sll_walk(&list, visit, &w, 0), nullptr);
    EXPECT_EQ(w.seen, (std::vector<void *>{e(0), e(2)}));
    expect_list(list, {e(0), e(2)});
}

TEST_F(WalkTest, LinkingAtTheTailOnTheLastElementVisitsIt) {
    w.append_after = e(3);
    EXPECT_EQ(sll_walk(&list, visit, &w, 0), nullptr);
    EXPECT_EQ(w.seen, first(4));
    expect_list(list, first(4));
}

}  // namespace
