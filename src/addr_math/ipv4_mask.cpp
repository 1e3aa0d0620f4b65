// IPv4 netmasks held as host-order words, first octet in the top byte.
#include "plovikutils.h"

#include "mask_bits.h"

using plovikutils::detail::leading_ones;
using plovikutils::detail::word_prefix_len;

extern "C" {

// Only the lowest one bit matters, so contiguity is deliberately not checked.
uint8_t ip_masktobits(uint32_t mask) {
    return static_cast<uint8_t>(word_prefix_len(mask));
}

// Lengths above 32 are outside the domain; they saturate to the /32 mask.
uint32_t ip_bitstomask(uint32_t prefix_len) {
    return leading_ones(prefix_len);
}

// A contiguous mask inverted is a run of low ones (2^k - 1, possibly 0), and
// adding 1 to such a run clears all of it: x & (x + 1) is zero exactly then.
// The wrap of 0xFFFFFFFF + 1 to 0 covers the all-zero mask.
int ip_is_mask_contiguous(uint32_t mask) {
    const uint32_t inv = ~mask;
    return (inv & (inv + 1u)) == 0u ? 1 : 0;
}

}  // extern "C"
