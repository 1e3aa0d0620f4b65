/* The nine hashes: fixed values, the empty input unread, and each hash at
 * every length to 300 bytes against its classic byte-at-a-time loop. */
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "hash_cases.h"
#include "plovikutils.h"

/* The classic loops, one byte a step, each masked to 31 bits at the end. */
static uint32_t plain(const char *name, const unsigned char *p, uint32_t n) {
    uint32_t h = 0, i;
    if (strcmp(name, "rs") == 0) {
        uint32_t a = 63689, b = 378551;
        for (i = 0; i < n; ++i) {
            h = h * a + p[i];
            a *= b;
        }
    } else if (strcmp(name, "js") == 0) {
        h = 1315423911u;
        for (i = 0; i < n; ++i) h ^= (h << 5) + p[i] + (h >> 2);
    } else if (strcmp(name, "pjw") == 0 || strcmp(name, "elf") == 0) {
        /* With 32-bit words the two are one loop: the top four bits fold back. */
        for (i = 0; i < n; ++i) {
            uint32_t top;
            h = (h << 4) + p[i];
            top = h & 0xF0000000u;
            if (top != 0) {
                h ^= top >> 24;
                h &= ~top;
            }
        }
    } else if (strcmp(name, "bkdr") == 0) {
        for (i = 0; i < n; ++i) h = h * 131 + p[i];
    } else if (strcmp(name, "sdbm") == 0) {
        for (i = 0; i < n; ++i) h = p[i] + (h << 6) + (h << 16) - h;
    } else if (strcmp(name, "djb") == 0) {
        h = 5381;
        for (i = 0; i < n; ++i) h = (h << 5) + h + p[i];
    } else if (strcmp(name, "dek") == 0) {
        h = n;
        for (i = 0; i < n; ++i) h = ((h << 5) ^ (h >> 27)) ^ p[i];
    } else if (strcmp(name, "ap") == 0) {
        for (i = 0; i < n; ++i) {
            h ^= (i & 1) == 0 ? ((h << 7) ^ p[i] ^ (h >> 3)) : ~((h << 11) ^ p[i] ^ (h >> 5));
        }
    }
    return h & 0x7FFFFFFFu;
}

void run_hashes(void) {
    static const unsigned char abc[] = {0x61, 0x62, 0x63}, ff[] = {0xFF}, zeros[] = {0, 0};
    unsigned char bytes[300];
    char what[64];
    size_t k;
    uint32_t n;
    for (n = 0; n < sizeof bytes; ++n) {
        /* Every byte value, high ones and zeros included. */
        bytes[n] = (unsigned char)(n * 167u + 13u);
    }
    for (k = 0; k < sizeof hash_cases / sizeof hash_cases[0]; ++k) {
        const struct hash_case *c = &hash_cases[k];
        snprintf(what, sizeof what, "%s_hash of no bytes", c->name);
        check_value(what, c->fn(NULL, 0), c->empty);
        snprintf(what, sizeof what, "%s_hash of \"abc\"", c->name);
        check_value(what, c->fn(abc, 3), c->abc);
        check_value(what, plain(c->name, abc, 3), c->abc);
        snprintf(what, sizeof what, "%s_hash of ff", c->name);
        check_value(what, c->fn(ff, 1), c->ff);
        snprintf(what, sizeof what, "%s_hash of 00 00", c->name);
        check_value(what, c->fn(zeros, 2), c->zeros);
        for (n = 0; n <= sizeof bytes; ++n) {
            snprintf(what, sizeof what, "%s_hash of %u bytes", c->name, (unsigned)n);
            check_value(what, c->fn(bytes, n), plain(c->name, bytes, n));
            /* Unaligned starts as well. */
            if (n >= 3) {
                check_value(what, c->fn(bytes + 3, n - 3), plain(c->name, bytes + 3, n - 3));
            }
        }
    }
}
