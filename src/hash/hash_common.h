// What the nine string hashes share.
#ifndef PLOVIKUTILS_HASH_COMMON_H
#define PLOVIKUTILS_HASH_COMMON_H

#include <cstdint>

namespace plovikutils::detail {

using byte = unsigned char;

// Final mask shared by all nine hashes.
inline constexpr uint32_t hash_mask = 0x7FFFFFFFu;

}  // namespace plovikutils::detail

#endif
