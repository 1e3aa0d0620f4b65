// Plain reference forms of the address texts, for the tests and the benchmark.
//
// Every text here is made by snprintf with the format and size the library's
// texts are defined by, and the IPv6 compression follows the group table and
// the run test word by word, with none of the library's shortcuts.
#ifndef PLOVIKUTILS_TESTS_ADDR_TEXT_TEXT_REFERENCE_H
#define PLOVIKUTILS_TESTS_ADDR_TEXT_TEXT_REFERENCE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace addr_text_ref {

inline constexpr int ip_slot = 24;
inline constexpr int mac_slot = 16;
inline constexpr int ipv6_slot = 45;

inline int octet(uint32_t addr, int shift) {
    return static_cast<int>((addr >> shift) % 256);
}

// Each writes into `out`, which the caller sizes for the slot, exactly as
// the slot is written; the return value is snprintf's.
inline int ip_addr(char *out, uint32_t addr) {
    return std::snprintf(out, ip_slot, "%d.%d.%d.%d", octet(addr, 24), octet(addr, 16),
                         octet(addr, 8), octet(addr, 0));
}

inline int ip_prefix(char *out, uint32_t addr, int32_t len) {
    return std::snprintf(out, ip_slot, "%d.%d.%d.%d/%d", octet(addr, 24), octet(addr, 16),
                         octet(addr, 8), octet(addr, 0), static_cast<int>(len));
}

inline int ip_adj(char *out, uint32_t addr, uint32_t adj) {
    return std::snprintf(out, ip_slot, "%d.%d.%d.%d:%x", octet(addr, 24), octet(addr, 16),
                         octet(addr, 8), octet(addr, 0), static_cast<unsigned>(adj));
}

inline int mac(char *out, const uint8_t *b) {
    return std::snprintf(out, mac_slot, "%02x%02x.%02x%02x.%02x%02x", b[0], b[1], b[2], b[3], b[4],
                         b[5]);
}

inline unsigned group(const uint8_t *b, int k) {
    return b[2 * k] * 256u + b[2 * k + 1];
}

// Run test for zero group k: split bytes 2k..15 into runs of zero bytes; the
// first run (length L) must be at least as long as every run (M).
inline bool run_test(const uint8_t *b, int k) {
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

inline std::string ipv6_addr(const uint8_t *b, int32_t flag) {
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
            if (run_test(b, k)) {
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

// The address text written into a slot-sized `out`, then the suffix appended
// by snprintf into the rest of the slot.
inline void ipv6_into(char *out, const uint8_t *b, int32_t flag) {
    std::snprintf(out, ipv6_slot, "%s", ipv6_addr(b, flag).c_str());
}

inline int ipv6_prefix(char *out, const uint8_t *b, int32_t len, int32_t flag) {
    ipv6_into(out, b, flag);
    const size_t used = std::string(out).size();
    return std::snprintf(out + used, ipv6_slot - used, "/%d", static_cast<int>(len));
}

inline int ipv6_adj(char *out, const uint8_t *b, uint32_t adj) {
    ipv6_into(out, b, 1);
    const size_t used = std::string(out).size();
    return std::snprintf(out + used, ipv6_slot - used, ":%x", static_cast<unsigned>(adj));
}

}  // namespace addr_text_ref

#endif  // PLOVIKUTILS_TESTS_ADDR_TEXT_TEXT_REFERENCE_H
