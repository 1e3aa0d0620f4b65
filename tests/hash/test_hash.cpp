// The nine string hashes: fixed values, the empty input, and every hash
// against its byte-at-a-time form over many lengths, alignments and bytes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "cases/hash_cases.h"
#include "plovikutils.h"
#include "reference/hashes.h"
#include "tuning.h"

namespace {

using HashFn = uint32_t (*)(const void *, uint32_t);

// The fixed values come from the table the C cases program checks too; each
// is paired here with its yardstick, which KnownValues holds to the same
// values, so a wrong pairing fails there.
struct HashCase : hash_case {
    HashFn ref;
};

const HashCase kCases[] = {
    {hash_cases[0], reference::rs_hash},   {hash_cases[1], reference::js_hash},
    {hash_cases[2], reference::pjw_hash},  {hash_cases[3], reference::elf_hash},
    {hash_cases[4], reference::bkdr_hash}, {hash_cases[5], reference::sdbm_hash},
    {hash_cases[6], reference::djb_hash},  {hash_cases[7], reference::dek_hash},
    {hash_cases[8], reference::ap_hash},
};
static_assert(std::size(kCases) == std::size(hash_cases), "every hash of the table");

// Test names and failure messages show the hash by name.
void PrintTo(const HashCase &c, std::ostream *os) {
    *os << c.name;
}

class Hash : public ::testing::TestWithParam<HashCase> {};

TEST_P(Hash, KnownValues) {
    const HashCase &c = GetParam();
    const unsigned char abc[] = {0x61, 0x62, 0x63};
    const unsigned char ff[] = {0xFF};
    const unsigned char zeros[] = {0x00, 0x00};
    EXPECT_EQ(c.fn(abc, 3), c.abc);
    EXPECT_EQ(c.fn(ff, 1), c.ff);
    EXPECT_EQ(c.fn(zeros, 2), c.zeros);
    // The yardstick itself must give the same values, or the comparisons
    // below would prove nothing.
    EXPECT_EQ(c.ref(abc, 3), c.abc);
    EXPECT_EQ(c.ref(ff, 1), c.ff);
    EXPECT_EQ(c.ref(zeros, 2), c.zeros);
}

TEST_P(Hash, EmptyInputReadsNothing) {
    const HashCase &c = GetParam();
    EXPECT_EQ(c.fn(nullptr, 0), c.empty);
    // A pointer just past a heap block: AddressSanitizer stops any read.
    std::vector<unsigned char> block(4, 0x5A);
    EXPECT_EQ(c.fn(block.data() + block.size(), 0), c.empty);
}

// Random bytes in three mixes: any value; half zeros and half 0x80..0xFF;
// all 0xFF. Each input sits at the very end of its own heap block so that a
// read past the length trips AddressSanitizer, and starts at offsets 0..7
// from the block's start so that every alignment of the data pointer is met.
TEST_P(Hash, MatchesByteAtATimeAtEveryLengthAndAlignment) {
    const HashCase &c = GetParam();
    std::mt19937 rng(20240611u);
    for (int mix = 0; mix < 3; ++mix) {
        for (uint32_t len = 0; len <= 300; ++len) {
            for (uint32_t offset = 0; offset < 8; ++offset) {
                std::vector<unsigned char> block(offset + len);
                for (auto &b : block) {
                    const uint32_t r = rng();
                    if (mix == 0) {
                        b = static_cast<unsigned char>(r);
                    } else if (mix == 1) {
                        b = (r & 1u) != 0 ? 0x00 : static_cast<unsigned char>(0x80u | (r >> 8));
                    } else {
                        b = 0xFF;
                    }
                }
                const unsigned char *data = block.data() + offset;
                const uint32_t got = c.fn(data, len);
                ASSERT_EQ(got, c.ref(data, len))
                    << c.name << " mix " << mix << " length " << len << " offset " << offset;
                ASSERT_LE(got, 0x7FFFFFFFu);
            }
        }
    }
}

// Long inputs run the folded loops through many blocks, where a running
// multiplier or a block sum that drifts would show.
TEST_P(Hash, MatchesByteAtATimeOnLongInputs) {
    const HashCase &c = GetParam();
    std::mt19937 rng(77u);
    for (uint32_t len : {1021u, 4096u, 65536u + 3u}) {
        std::vector<unsigned char> block(len);
        for (auto &b : block) {
            b = static_cast<unsigned char>(rng());
        }
        EXPECT_EQ(c.fn(block.data(), len), c.ref(block.data(), len)) << "length " << len;
    }
}

INSTANTIATE_TEST_SUITE_P(All, Hash, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HashCase> &info) {
                             return std::string(info.param.name);
                         });

// Where each hash leaves its steps for its blocks, for the core this build
// is tuned for: the lengths on both sides of it and at it, at every
// alignment, in the three byte mixes of the test above (which covers these
// too while they are short; this one holds wherever a value is set).
TEST(Hash, MatchesByteAtATimeAroundWhereBlocksStart) {
    namespace tuning = plovikutils::detail::tuning;
    struct Threshold {
        const char *name;
        HashFn fn;
        HashFn ref;
        uint32_t blocks_from;
    };
    const Threshold thresholds[] = {
        {"bkdr", bkdr_hash, reference::bkdr_hash, tuning::bkdr_blocks_from},
        {"djb", djb_hash, reference::djb_hash, tuning::djb_blocks_from},
        {"sdbm", sdbm_hash, reference::sdbm_hash, tuning::sdbm_blocks_from},
        {"rs", rs_hash, reference::rs_hash, tuning::rs_blocks_from},
        {"dek", dek_hash, reference::dek_hash, tuning::dek_blocks_from},
    };
    std::mt19937 rng(23u);
    for (const Threshold &t : thresholds) {
        if (t.blocks_from == tuning::never) {
            continue;
        }
        for (uint32_t len = t.blocks_from == 0 ? 0 : t.blocks_from - 1; len <= t.blocks_from + 1;
             ++len) {
            for (int mix = 0; mix < 3; ++mix) {
                for (uint32_t offset = 0; offset < 8; ++offset) {
                    std::vector<unsigned char> block(offset + len);
                    for (auto &b : block) {
                        const uint32_t r = rng();
                        b = mix == 0   ? static_cast<unsigned char>(r)
                            : mix == 1 ? static_cast<unsigned char>((r & 1u) != 0 ? 0 : 0x80u | r)
                                       : 0xFF;
                    }
                    const unsigned char *data = block.data() + offset;
                    ASSERT_EQ(t.fn(data, len), t.ref(data, len))
                        << t.name << " blocks from " << t.blocks_from << ", length " << len
                        << " mix " << mix << " offset " << offset;
                }
            }
        }
    }
}

// PJW and ELF are two writings of one function: equal on every input, and
// their state never leaves the low 28 bits.
TEST(PjwElf, AgreeAndStayBelow2To28) {
    std::mt19937 rng(5u);
    for (uint32_t len = 0; len <= 300; ++len) {
        std::vector<unsigned char> block(len);
        for (auto &b : block) {
            b = static_cast<unsigned char>(rng());
        }
        const uint32_t pjw = pjw_hash(block.data(), len);
        ASSERT_EQ(pjw, elf_hash(block.data(), len)) << "length " << len;
        ASSERT_LT(pjw, 1u << 28) << "length " << len;
    }
}

// DEK starts from the length, so the same bytes hashed with a different
// count give different states even when the extra bytes are zeros.
TEST(Dek, StartsFromTheLength) {
    const unsigned char zeros[64] = {};
    EXPECT_EQ(dek_hash(zeros, 1), 32u);                // rotl(1, 5)
    EXPECT_EQ(dek_hash(zeros, 64), 64u);               // 64 rotations by 5: ten whole turns
    EXPECT_EQ(dek_hash(zeros, 7), std::rotl(7u, 35));  // rotl(7, 35 mod 32)
}

// DEK is linear over XOR: each bit of the key reaches the state on its own,
// rotated by where it sits, so the keys with one bit set are a basis of every
// key of their length. Each shows one bit's path alone, through every head
// length, the four-byte turn's masks, the eight-byte turn and the 32-byte
// fold; a mask or rotation that loses or moves a bit fails at that length,
// byte and bit, which the message names.
TEST(Dek, EachBitOfTheKeyOnItsOwnAtEveryLength) {
    for (uint32_t len = 1; len <= 100; ++len) {
        std::vector<unsigned char> key(len);
        for (uint32_t bit = 0; bit < 8 * len; ++bit) {
            key[bit / 8] = static_cast<unsigned char>(1u << (bit % 8));
            ASSERT_EQ(dek_hash(key.data(), len), reference::dek_hash(key.data(), len))
                << "length " << len << ", byte " << bit / 8 << ", bit " << bit % 8;
            key[bit / 8] = 0;
        }
    }
}

}  // namespace
