// Access to the list header's state and to an element's link word.
#ifndef PLOVIKUTILS_SRC_LIST_SLL_LINK_H
#define PLOVIKUTILS_SRC_LIST_SLL_LINK_H

#include <cstdint>
#include <cstring>

#include "plovikutils.h"

namespace plovikutils::detail {

// A header counts as set up only through its signature word; null counts as
// not set up so every entry point can refuse it the same way.
inline bool sll_is_set_up(const sll_list *list) {
    return list != nullptr && list->signature == SLL_SIGNATURE;
}

// The link word sits at any multiple of 4, so on hosts with 8-byte pointers
// it may be misaligned: memcpy is the defined way to touch it and compiles to
// a plain load or store where alignment allows.
inline void *sll_read_link(const void *element, std::uint32_t offset) {
    void *next;
    std::memcpy(&next, static_cast<const unsigned char *>(element) + offset, sizeof next);
    return next;
}

inline void sll_write_link(void *element, std::uint32_t offset, void *next) {
    std::memcpy(static_cast<unsigned char *>(element) + offset, &next, sizeof next);
}

// What sll_get_next gives; the walk and the unlink search step with this
// themselves only while the exported sll_get_next is the library's own.
inline void *sll_next_of(const sll_list *list, const void *element) {
    if (!sll_is_set_up(list) || element == nullptr) {
        return nullptr;
    }
    return sll_read_link(element, list->link_offset);
}

}  // namespace plovikutils::detail

#endif
