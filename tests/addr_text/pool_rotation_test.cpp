// Slot rotation of every text function over its pool, and the wrap of each
// counter from 4294967295 to 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "plovikutils.h"
#include "pool_check.h"

namespace {

using addr_text_test::Pool;
using addr_text_test::PoolsTest;

// These two live at namespace scope so that the lambdas in the table need no capture; only such
// lambdas convert to the plain function pointer in TextFunction.
const mac_addr some_mac = {{0x02, 0x00, 0x5e, 0x10, 0x20, 0x30}};
const ipv6_addr some_ipv6 = {{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x42}};

struct TextFunction {
    const char *name;
    Pool (*pool)();
    char *(*call)();
};

// GoogleTest finds this by argument type and shows the name; otherwise it would print the struct's
// raw bytes.
void PrintTo(const TextFunction &f, std::ostream *os) {
    *os << f.name;
}

const TextFunction functions[] = {
    {"ip_addr_str", addr_text_test::ip_pool, [] { return ip_addr_str(0x0A000001u); }},
    {"ip_prefix_str", addr_text_test::ip_pool, [] { return ip_prefix_str(0x0A000000u, 8); }},
    {"ip_adj_str", addr_text_test::ip_pool, [] { return ip_adj_str(0x0A000001u, 0x1f); }},
    {"mac_addr_str", addr_text_test::mac_pool, [] { return mac_addr_str(&some_mac); }},
    {"ipv6_addr_str", addr_text_test::ipv6_pool, [] { return ipv6_addr_str(&some_ipv6, 1); }},
    {"ipv6_prefix_str", addr_text_test::ipv6_pool,
     [] { return ipv6_prefix_str(&some_ipv6, 64, 0); }},
    {"ipv6_adj_str", addr_text_test::ipv6_pool, [] { return ipv6_adj_str(&some_ipv6, 7); }},
};

class PoolRotation : public PoolsTest, public ::testing::WithParamInterface<TextFunction> {};

// Slot N+1 of N holds the first text again: every text stays through the
// next N - 1 calls and the Nth overwrites it.
TEST_P(PoolRotation, TakesEachSlotInTurnThenTheFirstAgain) {
    const TextFunction &f = GetParam();
    const Pool pool = f.pool();
    // The fill holds no zero byte, so each text must bring its own NUL.
    pool.fill(0x77);
    // Sized for the largest pool, which has 8 slots; the others have 4.
    std::string texts[8];
    for (uint32_t i = 0; i < pool.slots; ++i) {
        const char *t = f.call();
        ASSERT_EQ(t, pool.slot(i)) << f.name << " call " << i;
        texts[i] = t;
        EXPECT_EQ(*pool.counter, i + 1);
    }
    for (uint32_t i = 0; i < pool.slots; ++i)
        EXPECT_EQ(std::string(pool.slot(i)), texts[i]) << "slot " << i << " changed";
    // The next call makes the same text again, so without this mark a call that wrote nothing
    // would pass.
    pool.slot(0)[0] = 'X';
    EXPECT_EQ(f.call(), pool.slot(0));
    EXPECT_EQ(std::string(pool.slot(0)), texts[0]);
    EXPECT_EQ(*pool.counter, pool.slots + 1);
}

TEST_P(PoolRotation, CounterWrapsFromTheTopWithoutBreakingTheRotation) {
    const TextFunction &f = GetParam();
    const Pool pool = f.pool();
    *pool.counter = 4294967295u;
    // 4294967295 leaves 3 modulo 4 and 7 modulo 8, the last slot either way, and 0 follows with
    // slot 0. This works because the slot counts divide 2^32; with 3 slots, slot 0 would come
    // twice running.
    EXPECT_EQ(f.call(), pool.slot(pool.slots - 1));
    EXPECT_EQ(*pool.counter, 0u);
    EXPECT_EQ(f.call(), pool.slot(0));
    EXPECT_EQ(*pool.counter, 1u);
}

// Whatever a caller has stored in the counter, its low bits pick the slot.
TEST_P(PoolRotation, AnyCounterValuePicksTheSlotOfItsLowBits) {
    const TextFunction &f = GetParam();
    const Pool pool = f.pool();
    // With 8 slots these pick 5, 3, 0 and 1. The last two have the top bit set, where a signed
    // remainder could go negative.
    for (uint32_t counter : {5u, 0x12345673u, 0x80000000u, 0xFFFFFFF9u}) {
        *pool.counter = counter;
        EXPECT_EQ(f.call(), pool.slot(counter % pool.slots)) << counter;
        EXPECT_EQ(*pool.counter, counter + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(AllTextFunctions, PoolRotation, ::testing::ValuesIn(functions),
                         [](const ::testing::TestParamInfo<TextFunction> &info) {
                             // The name becomes part of the test name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
