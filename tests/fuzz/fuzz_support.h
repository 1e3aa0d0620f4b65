// Helpers shared by the harnesses: a reader that hands out the fuzz input
// piece by piece, a check that stops the run with a message on the first
// broken property (libFuzzer keeps the input that got there), and the check
// of one call on a rotating text pool.
#ifndef PLOVIKUTILS_FUZZ_SUPPORT_H
#define PLOVIKUTILS_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define FUZZ_CHECK(cond)                                                                     \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

// Like FUZZ_CHECK, with the two texts shown when they differ.
#define FUZZ_CHECK_TEXT(got, want)                                                            \
    do {                                                                                      \
        if (std::strcmp((got), (want)) != 0) {                                                \
            std::fprintf(stderr, "%s:%d: text \"%s\", expected \"%s\"\n", __FILE__, __LINE__, \
                         (got), (want));                                                      \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace fuzz {

// Reads fixed-size values from the input; once it runs out every value is 0,
// so a short input is still a whole (if dull) case.
class Reader {
public:
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    size_t remaining() const { return empty() ? 0 : size_ - pos_; }

    uint8_t u8() { return empty() ? 0 : data_[pos_++]; }
    // Big-endian from the input, so a seed file reads the same on any host.
    // (Each part is read in its own statement: operand order is unspecified.)
    uint16_t u16() {
        uint32_t hi = u8();
        uint32_t lo = u8();
        return static_cast<uint16_t>(hi << 8 | lo);
    }
    uint32_t u32() {
        uint32_t hi = u16();
        uint32_t lo = u16();
        return hi << 16 | lo;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64() {
        uint64_t hi = u32();
        uint64_t lo = u32();
        return hi << 32 | lo;
    }

    // Up to n bytes into out; returns how many there were.
    size_t bytes(void *out, size_t n) {
        size_t k = n < remaining() ? n : remaining();
        if (k != 0)
            std::memcpy(out, data_ + pos_, k);
        pos_ += k;
        return k;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// One call of a text function on a rotating pool, taken in before the call:
// the slot the counter selects and the pool's bytes. check() after the call:
// the call returned that slot, moved the counter by exactly one, ended its
// text inside the slot and left every other slot as it was.
template <size_t PoolSize>
class PoolCall {
public:
    PoolCall(const char (&pool)[PoolSize], const uint32_t &counter, size_t slot_size)
        : pool_(pool),
          counter_(counter),
          counter_before_(counter),
          slot_size_(slot_size),
          slot_(pool + slot_size * (counter % (PoolSize / slot_size))) {
        std::memcpy(before_, pool, PoolSize);
    }

    void check(const char *got) const {
        FUZZ_CHECK(got == slot_);
        FUZZ_CHECK(counter_ == counter_before_ + 1u);
        FUZZ_CHECK(std::memchr(slot_, '\0', slot_size_) != nullptr);
        for (size_t i = 0; i < PoolSize; ++i)
            if (pool_ + i < slot_ || pool_ + i >= slot_ + slot_size_)
                FUZZ_CHECK(pool_[i] == before_[i]);
    }

private:
    const char *pool_;
    const uint32_t &counter_;
    uint32_t counter_before_;
    size_t slot_size_;
    const char *slot_;
    char before_[PoolSize];
};

}  // namespace fuzz

#endif
