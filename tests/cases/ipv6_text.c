/* IPv6 texts: the worked examples plain and folded, in the pool and in a
 * caller's buffer, with prefix and adjacency suffixes. */
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "ipv6_text_cases.h"
#include "plovikutils.h"

/* "2001 0db8 ..." as the table writes it: eight blocks of four hex digits. */
static ipv6_addr from_blocks(const char *blocks) {
    ipv6_addr a;
    int n = 0;
    const char *p;
    memset(&a, 0, sizeof a);
    /* Reading stops at 32 digits, which fill the 16 bytes, so a longer text can't write past the
       address. */
    for (p = blocks; *p != '\0' && n < 32; ++p) {
        int v;
        if (*p == ' ') {
            continue;
        }
        /* Takes 0-9 and lowercase a-f only: 'd' is 3 past 'a' and gives 13. */
        v = *p <= '9' ? *p - '0' : *p - 'a' + 10;
        /* Even digits go to the high half of a byte and odd ones to the low half: '2' then '0'
           gives 0x20, then 0x20 | 0. The bytes must start as zero for this to work. */
        a.bytes[n / 2] = (uint8_t)(a.bytes[n / 2] | v << (n % 2 ? 0 : 4));
        ++n;
    }
    /* A table entry with too few digits is reported under its own text instead of quietly testing
       a shorter address. */
    check_value(blocks, (uint64_t)n, 32);
    return a;
}

static void worked_examples(void) {
    /* Any value but 0 asks for folding. 2 and INT32_MIN have a clear lowest bit, so a test of that
       bit alone would fail here. */
    static const int32_t fold_flags[] = {1, -7, 2, INT32_MIN, INT32_MAX};
    char buf[PLOVIKUTILS_IPV6_ADDR_STR_SIZE];
    size_t i, k;
    for (i = 0; i < sizeof ipv6_text_cases / sizeof ipv6_text_cases[0]; ++i) {
        const struct ipv6_text_case *c = &ipv6_text_cases[i];
        const ipv6_addr a = from_blocks(c->bytes);
        check_text(c->bytes, ipv6_addr_str(&a, 0), c->plain);
        check_text(c->bytes, ipv6_addr_str_r(&a, 0, buf, sizeof buf), c->plain);
        for (k = 0; k < sizeof fold_flags / sizeof fold_flags[0]; ++k) {
            check_text(c->bytes, ipv6_addr_str(&a, fold_flags[k]), c->compressed);
            check_text(c->bytes, ipv6_addr_str_r(&a, fold_flags[k], buf, sizeof buf),
                       c->compressed);
        }
    }
}

/* A pool slot keeps the first 44 characters, a caller's buffer of the
 * longest size all of them. */
static void suffixes(void) {
    static const struct {
        /* Ties each row to the order of ipv6_text_cases: moving an entry there changes the address
           used here. */
        int example; /* index into ipv6_text_cases */
        char kind;   /* 'p' ipv6_prefix_str, 'j' ipv6_adj_str */
        int64_t arg;
        /* Read only for kind 'p'. ipv6_adj_str takes no such flag, and its rows expect the folded
           address. */
        int32_t compress;
        /* In the cut rows the address takes 39 characters, which leaves 5 of the suffix: "/-214"
           or ":ffff". */
        const char *pool_text;
        const char *text;
    } cases[] = {
        {4, 'p', 64, 1, "2001:db8::1/64", "2001:db8::1/64"},
        {4, 'p', 64, 0, "2001:db8:0:0:0:0:0:1/64", "2001:db8:0:0:0:0:0:1/64"},
        {0, 'p', 0, 1, "0::/0", "0::/0"},
        {1, 'p', 128, 0, "::1/128", "::1/128"},
        {5, 'p', 10, 1, "fe80::202:b3ff:fe1e:8329/10", "fe80::202:b3ff:fe1e:8329/10"},
        {7, 'p', -1, 1, "2001:db8::/-1", "2001:db8::/-1"},
        {17, 'p', 128, 1, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128",
         "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128"},
        {17, 'p', INT32_MIN, 0, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/-214",
         "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/-2147483648"},
        {4, 'j', 0x1F, 1, "2001:db8::1:1f", "2001:db8::1:1f"},
        {1, 'j', 0, 1, "::1:0", "::1:0"},
        {7, 'j', 0xABC, 1, "2001:db8:::abc", "2001:db8:::abc"},
        {17, 'j', 0xFFFFFFFFu, 1, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
         "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffffffff"},
    };
    /* One buffer serves both forms: the longest prefix suffix, "/-2147483648", has 12 characters
       and the longest adjacency suffix only 9. */
    char buf[PLOVIKUTILS_IPV6_PREFIX_STR_SIZE];
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const ipv6_addr a = from_blocks(ipv6_text_cases[cases[i].example].bytes);
        if (cases[i].kind == 'p') {
            const int32_t len = (int32_t)cases[i].arg;
            check_text("ipv6_prefix_str", ipv6_prefix_str(&a, len, cases[i].compress),
                       cases[i].pool_text);
            check_text("ipv6_prefix_str_r",
                       ipv6_prefix_str_r(&a, len, cases[i].compress, buf,
                                         PLOVIKUTILS_IPV6_PREFIX_STR_SIZE),
                       cases[i].text);
        } else {
            const uint32_t adj = (uint32_t)cases[i].arg;
            check_text("ipv6_adj_str", ipv6_adj_str(&a, adj), cases[i].pool_text);
            /* Passes the adjacency form's own size, not that of the buffer, so the check also
               shows that this size is enough for eight hex digits. */
            check_text("ipv6_adj_str_r",
                       ipv6_adj_str_r(&a, adj, buf, PLOVIKUTILS_IPV6_ADJ_STR_SIZE), cases[i].text);
        }
    }
}

/* ipv6_addr_str hands out eight slots in turn; the ninth text takes the
 * first again. */
static void pool_rotation(void) {
    const char *texts[9];
    ipv6_addr a;
    int k;
    memset(&a, 0, sizeof a);
    for (k = 0; k < 9; ++k) {
        /* Gives each text its own last digit, ::1 to ::9, so the contents of a slot tell which
           call wrote it. */
        a.bytes[15] = (uint8_t)(k + 1);
        texts[k] = ipv6_addr_str(&a, 1);
    }
    /* Compares neighbours only; pointers are enough here, so the place in the pool where the run
       starts doesn't matter. */
    for (k = 1; k < 8; ++k) {
        check_value("slots of consecutive texts are apart", texts[k] != texts[k - 1], 1);
    }
    check_value("ninth text's slot is the first's", texts[8] == texts[0], 1);
    check_text("first slot after the ninth text", texts[0], "::9");
    /* The ninth call may replace the first text only, so the second has to be intact still. */
    check_text("second slot after the ninth text", texts[1], "::2");
}

void run_ipv6_text(void) {
    worked_examples();
    suffixes();
    pool_rotation();
}
