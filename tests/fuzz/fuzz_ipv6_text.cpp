// IPv6 address, prefix and adjacency texts, driven as a sequence of calls.
//
// After each call: the text sits in the slot the counter selected and ends
// inside it, the counter moved by exactly one and the other slots are
// untouched; the address part parses back with inet_pton to the address
// given, compressed or not; a compressed text holds one "::" that stands
// for a longest run of zero groups; and the whole text equals the plain
// reference's, which follows the group table step by step.
#include "fuzz_support.h"

#include <arpa/inet.h>

#include <plovikutils.h>

#include "reference/ipv6_text.h"

namespace {

constexpr size_t slot_size = PLOVIKUTILS_IPV6_TEXT_SLOT_SIZE;

// Properties of the address text that do not depend on the group table.
void check_address_text(const char *text, const uint8_t *b, int32_t flag) {
    size_t n = std::strlen(text);
    FUZZ_CHECK(n >= 3 && n <= 39);

    in6_addr parsed;
    FUZZ_CHECK(inet_pton(AF_INET6, text, &parsed) == 1);
    FUZZ_CHECK(std::memcmp(&parsed, b, 16) == 0);

    const char *dc = std::strstr(text, "::");
    int groups = 0;
    for (const char *p = text; *p != '\0';) {
        if (*p == ':') {
            ++p;
            continue;
        }
        size_t digits = std::strspn(p, "0123456789abcdef");
        FUZZ_CHECK(digits >= 1 && digits <= 4);
        FUZZ_CHECK(digits == 1 || *p != '0');  // no leading zeros
        ++groups;
        p += digits;
    }

    const int longest = reference::longest_zero_group_run(b);
    if (std::strcmp(text, "0::") == 0 || std::strcmp(text, "::1") == 0)
        return;
    if (flag == 0 || longest == 0) {
        FUZZ_CHECK(dc == nullptr && groups == 8);
    } else {
        FUZZ_CHECK(dc != nullptr && std::strstr(dc + 1, "::") == nullptr);
        FUZZ_CHECK(8 - groups == longest);  // a longest run is the one folded
    }
}

enum class Call { addr, prefix, adj };

void check_call(Call call, const uint8_t *bytes, int32_t flag, int32_t value) {
    const fuzz::PoolCall pool(ipv6_address_string, ipv6_address_string_next, slot_size);

    ipv6_addr addr;
    if (bytes != nullptr)
        std::memcpy(addr.bytes, bytes, 16);
    const ipv6_addr *arg = bytes != nullptr ? &addr : nullptr;

    // A null address gives the empty address text.
    char want[slot_size];
    char *got;
    switch (call) {
    case Call::addr:
        got = ipv6_addr_str(arg, flag);
        reference::ipv6_addr_text(want, sizeof want, bytes, flag);
        break;
    case Call::prefix:
        got = ipv6_prefix_str(arg, value, flag);
        reference::ipv6_prefix_text(want, sizeof want, bytes, value, flag);
        break;
    case Call::adj:
    default:
        got = ipv6_adj_str(arg, static_cast<uint32_t>(value));
        reference::ipv6_adj_text(want, sizeof want, bytes, static_cast<uint32_t>(value));
        break;
    }

    pool.check(got);
    if (bytes != nullptr)
        FUZZ_CHECK(std::memcmp(addr.bytes, bytes, 16) == 0);

    // The address part first, before comparing whole texts, so that a fault
    // in the compression shows as such.
    if (bytes != nullptr) {
        char part[slot_size];
        std::strcpy(part, got);
        if (call == Call::prefix) {
            char *s = std::strchr(part, '/');
            FUZZ_CHECK(s != nullptr);
            *s = '\0';
        } else if (call == Call::adj) {
            // The address is at most 39 characters, so ':' and at least one
            // digit of the value always fit behind it.
            char *s = std::strrchr(part, ':');
            FUZZ_CHECK(s != nullptr);
            *s = '\0';
        }
        check_address_text(part, bytes, call == Call::adj ? 1 : flag);
    }
    FUZZ_CHECK_TEXT(got, want);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Reader in(data, size);
    for (int step = 0; step < 32 && !in.empty(); ++step) {
        uint8_t op = in.u8();
        uint8_t bytes[16] = {};
        in.bytes(bytes, sizeof bytes);
        // Bit k of the zero mask clears group k: zero runs are what the
        // compression is about, so make them common.
        uint8_t zeros = in.u8();
        for (int k = 0; k < 8; ++k)
            if ((zeros >> k & 1u) != 0)
                bytes[2 * k] = bytes[2 * k + 1] = 0;
        int32_t flag = in.i32();
        int32_t value = in.i32();
        if ((op & 0x80) != 0)
            value %= 256;  // the usual prefix lengths

        switch (op % 8) {
        case 0:
        case 1: check_call(Call::addr, bytes, flag, value); break;
        case 2:
        case 3: check_call(Call::prefix, bytes, flag, value); break;
        case 4:
        case 5: check_call(Call::adj, bytes, flag, value); break;
        case 6: {
            Call call = static_cast<Call>((op >> 3) % 3);
            check_call(call, nullptr, flag, value);
            break;
        }
        case 7: {
            uint32_t v = static_cast<uint32_t>(value);
            if ((op & 0x40) != 0)
                v = 0xFFFFFFFFu - (v & 15u);  // near the wrap
            ipv6_address_string_next = v;
            break;
        }
        }
    }
    return 0;
}
