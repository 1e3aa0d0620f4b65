// Every one of the 65,536 patterns of zero and nonzero bytes, with several
// choices of the nonzero values: the text equals the plain model of the
// group table and run test, parses back to the same address, and compresses
// one of the longest runs of zero groups.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "plovikutils.h"
#include "reference/ipv6_text.h"

namespace {

int groups_shown(const std::string &text) {
    int groups = 0;
    bool in_group = false;
    for (char c : text) {
        if (c == ':') {
            in_group = false;
        } else if (!in_group) {
            in_group = true;
            ++groups;
        }
    }
    return groups;
}

// Nonzero bytes are 0x01, 0xff or random: low and high digit counts of a
// group, and the zero-low-byte or zero-high-byte halves a run may take in.
uint8_t nonzero_value(int variant, std::mt19937 &rng) {
    switch (variant) {
    case 0: return 0x01;
    case 1: return 0xff;
    default: return static_cast<uint8_t>(1 + rng() % 255);
    }
}

TEST(Ipv6CompressionExhaustive, EveryZeroBytePattern) {
    std::mt19937 rng(4242);
    for (uint32_t pattern = 0; pattern < 65536; ++pattern) {
        for (int variant = 0; variant < 3; ++variant) {
            ipv6_addr a{};
            for (int i = 0; i < 16; ++i)
                a.bytes[i] = pattern >> i & 1 ? nonzero_value(variant, rng) : 0;

            for (int32_t flag : {1, 0}) {
                const std::string text = ipv6_addr_str(&a, flag);
                ASSERT_EQ(text, reference::ipv6_text(a.bytes, flag))
                    << "pattern " << pattern << " variant " << variant << " flag " << flag;

                if (flag == 0)
                    continue;
                unsigned char parsed[16];
                ASSERT_EQ(inet_pton(AF_INET6, text.c_str(), parsed), 1) << text;
                ASSERT_EQ(std::memcmp(parsed, a.bytes, 16), 0) << text;
                if (pattern != 0) {
                    ASSERT_EQ(8 - groups_shown(text), reference::longest_zero_group_run(a.bytes))
                        << text << " does not fold a longest run of zero groups";
                }
            }
        }
    }
}

}  // namespace
