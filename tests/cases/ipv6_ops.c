/* IPv6 masks and comparisons: every length against the mask written out bit
 * by bit over storage that held a pattern, the lowest one bit of other masks,
 * and copy, zero test and equality byte by byte. */
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "plovikutils.h"

/* Checks the IPv6 mask, copy and compare functions against results worked out a byte or a bit at a
   time. plain_mask is the slow reference: it numbers bits from the top of byte 0, so bit 10 is
   0x20 in byte 1. masks compares whole 16-byte results with it and turns each mask back into its
   length, while copy_and_compare changes one byte at a time so that a byte left out of a
   comparison is noticed. */
static void plain_mask(uint32_t n, uint8_t bytes[16]) {
    uint32_t bit;
    memset(bytes, 0, 16);
    for (bit = 0; bit < n && bit < 128; ++bit) {
        bytes[bit / 8] = (uint8_t)(bytes[bit / 8] | 0x80u >> (bit % 8));
    }
}

static void masks(void) {
    /* All of these must give the full mask of 128 ones. 256 would turn into 0 if the length were
       narrowed to a byte, and 0xFFFFFFFF into -1 if it were taken as signed. */
    static const uint32_t past_128[] = {129u, 160u, 255u, 256u, 0x7FFFFFFFu, 0xFFFFFFFFu};
    char what[64];
    uint8_t want[16];
    ipv6_addr m;
    uint32_t n;
    size_t i;
    for (n = 0; n <= 128; ++n) {
        /* The pattern makes a byte that the function fails to write differ from the expected mask,
           also at length 0, where all 16 bytes must become zero. */
        memset(&m, 0xA5, sizeof m);
        ipv6_bits_to_mask(n, &m);
        plain_mask(n, want);
        snprintf(what, sizeof what, "ipv6_bits_to_mask %u", (unsigned)n);
        check_value(what, memcmp(m.bytes, want, 16) == 0, 1);
        check_value("ipv6_mask_to_bits of it", ipv6_mask_to_bits(&m), n);
    }
    for (i = 0; i < sizeof past_128 / sizeof past_128[0]; ++i) {
        memset(&m, 0x5A, sizeof m);
        ipv6_bits_to_mask(past_128[i], &m);
        plain_mask(128, want);
        snprintf(what, sizeof what, "ipv6_bits_to_mask %u", (unsigned)past_128[i]);
        check_value(what, memcmp(m.bytes, want, 16) == 0, 1);
    }
    /* Only the lowest one bit counts: byte 8 = 0x01 leaves 72 bits. */
    memset(&m, 0, sizeof m);
    m.bytes[0] = 0x0F;
    m.bytes[8] = 0x01;
    check_value("ipv6_mask_to_bits of 0f00..0001 0000..", ipv6_mask_to_bits(&m), 72);
    /* The lowest one bit has moved to byte 15, where 0x02 is the seventh bit from the top: 15 * 8
       + 7 = 127. */
    m.bytes[15] = 0x02;
    check_value("ipv6_mask_to_bits with ..02 at the end", ipv6_mask_to_bits(&m), 127);
}

static void copy_and_compare(void) {
    ipv6_addr a, b;
    int i;
    for (i = 0; i < 16; ++i) {
        a.bytes[i] = (uint8_t)(0x10 + i);
    }
    memset(&b, 0, sizeof b);
    check_value("ipv6_is_zero_addr of zeros", (uint64_t)ipv6_is_zero_addr(&b), 1);
    ipv6_addr_copy(&a, &b);
    check_value("ipv6_addr_copy wrote the 16 bytes", memcmp(a.bytes, b.bytes, 16) == 0, 1);
    check_value("ipv6_addr_is_same of a copy", (uint64_t)ipv6_addr_is_same(&a, &b), 1);
    check_value("ipv6_is_zero_addr of a copy", (uint64_t)ipv6_is_zero_addr(&b), 0);
    for (i = 0; i < 16; ++i) {
        char what[64];
        /* Flips the top bit of one byte while the rest still match; the same operation after the
           check puts it back. */
        b.bytes[i] ^= 0x80;
        snprintf(what, sizeof what, "ipv6_addr_is_same with byte %d changed", i);
        check_value(what, (uint64_t)ipv6_addr_is_same(&a, &b), 0);
        b.bytes[i] ^= 0x80;
        memset(&b, 0, sizeof b);
        b.bytes[i] = 1;
        snprintf(what, sizeof what, "ipv6_is_zero_addr with byte %d set", i);
        check_value(what, (uint64_t)ipv6_is_zero_addr(&b), 0);
        /* Makes b equal to a again for the next pass; without it the next comparison would differ
           in more than the one byte under test. */
        ipv6_addr_copy(&a, &b);
    }
}

void run_ipv6_ops(void) {
    masks();
    copy_and_compare();
}
