/* IPv4 netmasks: known masks and lengths, lengths past 32, and every length
 * against the mask written out bit by bit. */
#include <stdio.h>

#include "check.h"
#include "plovikutils.h"

/* Checks the three netmask functions against a table and against masks built one bit at a time.
   dotted puts the first octet in the top byte, as the masks expect; because it is a function call,
   the table in known_masks can't be static in C. every_length goes from length to mask and back
   for 0 to 32, then tries lengths beyond the range. */
static uint32_t dotted(unsigned a, unsigned b, unsigned c, unsigned d) {
    return (uint32_t)a << 24 | (uint32_t)b << 16 | (uint32_t)c << 8 | (uint32_t)d;
}

static void known_masks(void) {
    /* bits: what ip_masktobits gives (only the lowest one bit counts);
     * contiguous: ip_is_mask_contiguous. */
    const struct {
        uint32_t mask;
        unsigned bits;
        int contiguous;
    } cases[] = {
        {dotted(0, 0, 0, 0), 0, 1},          {dotted(128, 0, 0, 0), 1, 1},
        {dotted(255, 0, 0, 0), 8, 1},        {dotted(255, 255, 255, 0), 24, 1},
        {dotted(255, 255, 255, 254), 31, 1}, {dotted(255, 255, 255, 255), 32, 1},
        {dotted(255, 0, 255, 0), 24, 0},     {dotted(0, 0, 1, 0), 24, 0},
        {dotted(0, 0, 0, 2), 31, 0},         {dotted(0, 0, 0, 1), 32, 0},
        {dotted(127, 255, 255, 255), 32, 0}, {dotted(255, 255, 0, 1), 32, 0},
        {dotted(128, 0, 0, 128), 25, 0},     {dotted(255, 255, 255, 253), 32, 0},
    };
    char what[64];
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        snprintf(what, sizeof what, "mask 0x%08x", (unsigned)cases[i].mask);
        check_value(what, ip_masktobits(cases[i].mask), cases[i].bits);
        check_value(what, (uint64_t)ip_is_mask_contiguous(cases[i].mask),
                    (uint64_t)cases[i].contiguous);
    }
}

static void every_length(void) {
    /* All must give 32 ones. A shift that used only the low five bits of the length would treat 33
       as 1 and 64 as 0. */
    static const uint32_t past_32[] = {33u,         34u,         63u,         64u,
                                       65u,         128u,        255u,        256u,
                                       0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    char what[64];
    uint32_t n, bit;
    size_t i;
    for (n = 0; n <= 32; ++n) {
        uint32_t want = 0;
        for (bit = 0; bit < n; ++bit) {
            /* bit stays below 32, so the shift is defined at every length; length 0 skips the loop
               and leaves an empty mask. */
            want |= 0x80000000u >> bit;
        }
        snprintf(what, sizeof what, "length %u", (unsigned)n);
        check_value(what, ip_bitstomask(n), want);
        check_value(what, ip_masktobits(want), n);
        /* Masks built from the top down have no gap, so each one, the empty mask included, must
           count as contiguous. */
        check_value(what, (uint64_t)ip_is_mask_contiguous(want), 1);
    }
    for (i = 0; i < sizeof past_32 / sizeof past_32[0]; ++i) {
        snprintf(what, sizeof what, "length %u", (unsigned)past_32[i]);
        check_value(what, ip_bitstomask(past_32[i]), 0xFFFFFFFFu);
    }
}

void run_netmasks(void) {
    known_masks();
    every_length();
}
