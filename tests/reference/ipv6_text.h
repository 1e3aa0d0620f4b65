// IPv6 address, prefix and adjacency texts written out from the rules: the
// two fixed texts, the group table and the run test word by word, with none
// of the library's shortcuts; then snprintf of each text's format. One form
// for both uses: a pool slot is a buffer of the slot's size, and appending
// the suffix in the slot leaves the same bytes as one snprintf of the whole.
#ifndef PLOVIKUTILS_TESTS_REFERENCE_IPV6_TEXT_H
#define PLOVIKUTILS_TESTS_REFERENCE_IPV6_TEXT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "plovikutils.h"

namespace reference {

inline constexpr std::size_t ipv6_text_slot_size = 45;

// Group k is byte 2k times 256 plus byte 2k + 1, whatever the host's order.
inline unsigned group(const uint8_t *b, int k) {
    return b[2 * k] * 256u + b[2 * k + 1];
}

// The address whose groups are these, first to last; missing ones are zero.
inline ipv6_addr v6(std::initializer_list<unsigned> groups) {
    ipv6_addr a{};
    unsigned k = 0;
    for (unsigned g : groups) {
        a.bytes[2 * k] = static_cast<uint8_t>(g >> 8);
        a.bytes[2 * k + 1] = static_cast<uint8_t>(g);
        ++k;
    }
    return a;
}

// The run test for zero group k: split bytes 2k..15 into runs of zero bytes;
// the first run (length L) must be at least as long as every run (M).
inline bool passes_run_test(const uint8_t *b, int k) {
    int runs[16];
    int count = 0;
    int current = 0;
    for (int i = 2 * k; i < 16; ++i) {
        if (b[i] == 0) {
            ++current;
        } else if (current > 0) {
            runs[count++] = current;
            current = 0;
        }
    }
    if (current > 0)
        runs[count++] = current;
    const int L = runs[0];
    const int M = *std::max_element(runs, runs + count);
    return L >= M;
}

// The address text; a null address gives the empty text, as the library
// writes for one.
inline std::string ipv6_text(const uint8_t *b, int32_t flag) {
    if (b == nullptr)
        return {};
    bool all_zero = true;
    for (int i = 0; i < 16; ++i) all_zero = all_zero && b[i] == 0;
    if (all_zero)
        return "0::";
    bool low_one = b[15] == 1;
    for (int i = 0; i < 15; ++i) low_one = low_one && b[i] == 0;
    if (low_one)
        return "::1";

    enum State { before, inside, after } state = before;
    std::string text;
    for (int k = 0; k < 8; ++k) {
        const unsigned value = group(b, k);
        bool print = false;
        // One branch per row of the group table, in its order, even where two
        // rows act alike: the reference reads as the rule it checks.
        if (flag == 0) {  // NOLINT(bugprone-branch-clone)
            print = true;
        } else if (value != 0 && state == inside) {
            state = after;
            print = true;
        } else if (value != 0) {
            print = true;
        } else if (state == before) {
            if (passes_run_test(b, k)) {
                text += ':';
                if (k == 0)
                    text += ':';
                state = inside;
            } else {
                print = true;
            }
        } else if (state == after) {
            print = true;
        }
        if (print) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%x", value);
            text += digits;
            if (k != 7)
                text += ':';
        }
    }
    return text;
}

// The greatest number of zero groups in a row: what a compressed text folds.
inline int longest_zero_group_run(const uint8_t *b) {
    int best = 0, run = 0;
    for (int k = 0; k < 8; ++k) {
        run = group(b, k) == 0 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Each writes at most size - 1 characters and a NUL into buf, nothing for a
// size of 0, and returns what snprintf returns.
inline int ipv6_addr_text(char *buf, std::size_t size, const uint8_t *b, int32_t flag) {
    return std::snprintf(buf, size, "%s", ipv6_text(b, flag).c_str());
}

inline int ipv6_prefix_text(char *buf, std::size_t size, const uint8_t *b, int32_t prefix_len,
                            int32_t flag) {
    return std::snprintf(buf, size, "%s/%d", ipv6_text(b, flag).c_str(),
                         static_cast<int>(prefix_len));
}

// Always compressed: the adjacency text has no flag.
inline int ipv6_adj_text(char *buf, std::size_t size, const uint8_t *b, uint32_t adjacency) {
    return std::snprintf(buf, size, "%s:%x", ipv6_text(b, 1).c_str(),
                         static_cast<unsigned>(adjacency));
}

// All eight groups, with neither fold nor fixed texts.
inline int ipv6_groups_text(char *buf, std::size_t size, const uint8_t *b) {
    return std::snprintf(buf, size, "%x:%x:%x:%x:%x:%x:%x:%x", group(b, 0), group(b, 1),
                         group(b, 2), group(b, 3), group(b, 4), group(b, 5), group(b, 6),
                         group(b, 7));
}

}  // namespace reference

#endif  // PLOVIKUTILS_TESTS_REFERENCE_IPV6_TEXT_H
