/* IPv4 and MAC texts: the documented examples, every mix of octet lengths
 * and the prefix and adjacency suffixes against snprintf of the same format
 * (cut to a slot as the pool cuts, whole in a caller's buffer), the pool's
 * rotation, and the null MAC. */
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "plovikutils.h"

static ip_addr ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return (ip_addr)a << 24 | (ip_addr)b << 16 | (ip_addr)c << 8 | (ip_addr)d;
}

static void documented_examples(void) {
    static const struct {
        ip_addr addr;
        char kind; /* 'a' ip_addr_str, 'p' ip_prefix_str, 'j' ip_adj_str */
        /* Wide enough for both INT32_MIN and 0xFFFFFFFF; the call below narrows it to the type
           that the writer takes. The two cut rows hold 23 characters: 15 of address, the separator
           and 7 of suffix. */
        int64_t arg;
        const char *text;
    } cases[] = {
        {0, 'a', 0, "0.0.0.0"},
        {0xC0A80001u, 'a', 0, "192.168.0.1"},
        {0xFFFFFFFFu, 'a', 0, "255.255.255.255"},
        {0x0A000000u, 'p', 8, "10.0.0.0/8"},
        {0xFFFFFFFFu, 'p', 32, "255.255.255.255/32"},
        {0xFFFFFFFFu, 'p', -1, "255.255.255.255/-1"},
        {0xFFFFFFFFu, 'p', INT32_MIN, "255.255.255.255/-214748"},
        {0x0A000001u, 'j', 0x1F, "10.0.0.1:1f"},
        {0x01020304u, 'j', 0, "1.2.3.4:0"},
        {0xFFFFFFFFu, 'j', 0xFFFFFFFFu, "255.255.255.255:fffffff"},
    };
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        /* Rows of kind 'a' ignore arg, and a kind other than 'a' or 'p' goes to ip_adj_str. */
        const char *got = cases[i].kind == 'a' ? ip_addr_str(cases[i].addr)
                          : cases[i].kind == 'p'
                              ? ip_prefix_str(cases[i].addr, (int32_t)cases[i].arg)
                              : ip_adj_str(cases[i].addr, (uint32_t)cases[i].arg);
        check_text("documented example", got, cases[i].text);
    }
}

/* Octets of one, two and three digits in every position. */
static const unsigned octets[] = {0, 1, 9, 10, 99, 100, 199, 255};
#define OCTETS (sizeof octets / sizeof octets[0])

/* Values sit on both sides of a change in digit count, with and without a sign: 9 and 10, 99 and
   100, -999999999 and -1000000000. */
static const int32_t prefix_lengths[] = {
    INT32_MIN, -1000000000, -999999999, -100, -10, -1,        0,          8,
    9,         10,          32,         99,   100, 999999999, 1000000000, INT32_MAX,
};
/* The same idea in hex digits: 0xf is one digit and 0x10 two, 0xfffffff is seven and 0x10000000
   eight. */
static const uint32_t adjacencies[] = {
    0, 0x1, 0xf, 0x10, 0xff, 0x100, 0xffff, 0x10000, 0xfffffff, 0x10000000, 0xffffffffu,
};

static void against_snprintf(void) {
    char want[64], buf[64], what[96];
    size_t a, b, c, d, k;
    for (a = 0; a < OCTETS; ++a) {
        for (b = 0; b < OCTETS; ++b) {
            for (c = 0; c < OCTETS; ++c) {
                for (d = 0; d < OCTETS; ++d) {
                    /* Eight octets in four places give 4096 addresses. Building the expected text
                       from the octets, not from addr, keeps it independent of the packing. */
                    const ip_addr addr = ip(octets[a], octets[b], octets[c], octets[d]);
                    snprintf(want, sizeof want, "%u.%u.%u.%u", octets[a], octets[b], octets[c],
                             octets[d]);
                    snprintf(what, sizeof what, "ip_addr_str 0x%08x", (unsigned)addr);
                    check_text(what, ip_addr_str(addr), want);
                    /* An address has at most 15 characters, so the pool form and the buffer form
                       must both give the whole text and share one expected string. */
                    check_text(what, ip_addr_str_r(addr, buf, PLOVIKUTILS_IP_ADDR_STR_SIZE), want);
                }
            }
        }
    }
    for (a = 0; a < OCTETS; ++a) {
        const ip_addr addr = ip(octets[a], octets[(a + 3) % OCTETS], octets[(a + 5) % OCTETS], 255);
        for (k = 0; k < sizeof prefix_lengths / sizeof prefix_lengths[0]; ++k) {
            const int32_t len = prefix_lengths[k];
            snprintf(what, sizeof what, "ip_prefix_str 0x%08x %ld", (unsigned)addr, (long)len);
            /* The address is copied out of its pool slot into want here, so the pool calls that
               follow may reuse that slot. */
            snprintf(want, PLOVIKUTILS_IP_PREFIX_STR_SIZE, "%s/%ld", ip_addr_str(addr), (long)len);
            check_text(what, ip_prefix_str_r(addr, len, buf, PLOVIKUTILS_IP_PREFIX_STR_SIZE), want);
            /* A pool slot keeps what fits it, as snprintf into the slot would. */
            want[PLOVIKUTILS_IP_TEXT_SLOT_SIZE - 1] = '\0';
            check_text(what, ip_prefix_str(addr, len), want);
        }
        for (k = 0; k < sizeof adjacencies / sizeof adjacencies[0]; ++k) {
            const uint32_t adj = adjacencies[k];
            snprintf(what, sizeof what, "ip_adj_str 0x%08x 0x%x", (unsigned)addr, (unsigned)adj);
            snprintf(want, PLOVIKUTILS_IP_ADJ_STR_SIZE, "%s:%x", ip_addr_str(addr), (unsigned)adj);
            check_text(what, ip_adj_str_r(addr, adj, buf, PLOVIKUTILS_IP_ADJ_STR_SIZE), want);
            want[PLOVIKUTILS_IP_TEXT_SLOT_SIZE - 1] = '\0';
            check_text(what, ip_adj_str(addr, adj), want);
        }
    }
}

/* The three IPv4 writers share one pool of four slots; the fifth text takes
 * the first slot again. */
static void pool_rotation(void) {
    const char *texts[5];
    uint32_t k;
    /* Read before the first writer call, since each of the calls below moves the counter on. */
    const uint32_t start = ip_prefix_string_next;
    texts[0] = ip_addr_str(ip(192, 0, 2, 1));
    texts[1] = ip_prefix_str(ip(192, 0, 2, 0), 24);
    texts[2] = ip_adj_str(ip(192, 0, 2, 9), 0xabc);
    texts[3] = ip_addr_str(ip(198, 51, 100, 7));
    /* The texts are compared only after all four are written, so a writer that ran into a
       neighbouring slot would show up here. */
    check_text("slot of the first text", texts[0], "192.0.2.1");
    check_text("slot of the second text", texts[1], "192.0.2.0/24");
    check_text("slot of the third text", texts[2], "192.0.2.9:abc");
    check_text("slot of the fourth text", texts[3], "198.51.100.7");
    for (k = 0; k < 4; ++k) {
        /* The remainder handles a start in the middle of the pool: from slot 3 the four texts lie
           in slots 3, 0, 1 and 2. */
        const uint32_t slot = (start + k) % PLOVIKUTILS_IP_TEXT_SLOTS;
        check_value("text's place in ip_prefix_string", (uint64_t)(texts[k] - ip_prefix_string),
                    (uint64_t)slot * PLOVIKUTILS_IP_TEXT_SLOT_SIZE);
    }
    texts[4] = ip_prefix_str(ip(203, 0, 113, 0), 25);
    check_value("fifth text's slot is the first's", texts[4] == texts[0], 1);
    check_text("first slot after the fifth text", texts[0], "203.0.113.0/25");
}

static void mac_texts(void) {
    static const struct {
        mac_addr mac;
        const char *text;
        int is_null;
    } cases[] = {
        {{{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0xFF}}, "001b.2c3d.4eff", 0},
        {{{0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03}}, "abcd.ef01.0203", 0},
        {{{0, 0, 0, 0, 0, 0}}, "0000.0000.0000", 1},
        {{{0, 0, 0, 0, 0, 1}}, "0000.0000.0001", 0},
        {{{0x80, 0, 0, 0, 0, 0}}, "8000.0000.0000", 0},
        {{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, "ffff.ffff.ffff", 0},
    };
    char buf[PLOVIKUTILS_MAC_ADDR_STR_SIZE];
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        check_text("mac_addr_str", mac_addr_str(&cases[i].mac), cases[i].text);
        check_text("mac_addr_str_r", mac_addr_str_r(&cases[i].mac, buf, sizeof buf), cases[i].text);
        /* Only six zero bytes count as null. The rows with a single one bit in the first or the
           last byte would catch a test that skips either end. */
        check_value(cases[i].text, (uint64_t)is_null_mac(&cases[i].mac),
                    (uint64_t)cases[i].is_null);
    }
    /* A null pointer is not a null MAC: the answer is 0, so callers can't use this test to detect
       a missing address. */
    check_value("is_null_mac of a null pointer", (uint64_t)is_null_mac(NULL), 0);
}

void run_ipv4_mac_text(void) {
    documented_examples();
    against_snprintf();
    pool_rotation();
    mac_texts();
}
