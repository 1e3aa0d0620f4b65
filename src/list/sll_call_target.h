// Whether the library's own calls of sll_get_next reach its own definition.
#ifndef PLOVIKUTILS_SRC_LIST_SLL_CALL_TARGET_H
#define PLOVIKUTILS_SRC_LIST_SLL_CALL_TARGET_H

#include <atomic>

#include "plovikutils.h"

// Processors on which the PLT slot of a call is read (sll_call_target.cpp).
// Not in the static archive: linked into a program, the list's calls of
// sll_get_next reach the name's one definition in the program, and the
// address comparison below is exact.
#if ((defined(__x86_64__) && defined(__LP64__)) ||         \
     (defined(__powerpc__) && !defined(__powerpc64__))) && \
    !defined(PLOVIKUTILS_STATIC_ARCHIVE)
#define PLOVIKUTILS_SLL_READS_PLT_SLOT 1
#else
#define PLOVIKUTILS_SLL_READS_PLT_SLOT 0
#endif

extern "C" {

// This library's sll_get_next under a hidden name (an alias defined beside
// it): the dynamic linker cannot point it at a replacement.
__attribute__((visibility("hidden"))) void *sll_get_next_of_this_library(const sll_list *list,
                                                                         const void *element);

}  // extern "C"

namespace plovikutils::detail {

using sll_next_fn = void *(*)(const sll_list *, const void *);

#if PLOVIKUTILS_SLL_READS_PLT_SLOT

// Stands in for a slot where the library has none that can be read: it holds
// null, which is never this library's definition.
extern const volatile sll_next_fn sll_no_slot;

// This library's PLT slot for sll_get_next, or sll_no_slot; null until the
// first walk or unlink has looked it up. Threads that race to look it up find
// the same slot.
extern std::atomic<const volatile sll_next_fn *> sll_get_next_slot;

// Looks the slot up in this object's own memory, taking no lock, and stores
// it in sll_get_next_slot.
const volatile sll_next_fn *sll_look_up_get_next_slot();

// True when a call through the exported name made now would run this
// library's definition, so that stepping inline gives what the calls would;
// false whenever that cannot be told, and then every step is a call. Inline:
// a call of its own would cost the device as much as a step.
inline bool sll_calls_reach_own_get_next() {
    const volatile sll_next_fn *slot = sll_get_next_slot.load(std::memory_order_relaxed);
    if (slot == nullptr) [[unlikely]] {
        slot = sll_look_up_get_next_slot();
    }
    // Read at every call: under lazy binding the loader fills it at the first.
    return *slot == &sll_get_next_of_this_library;
}

#else

// Elsewhere, and in the static archive, the address of the name stands in
// for the slot. It is this library's definition whenever the calls reach
// it, except in a program linked without PIE against the shared library
// that takes the address, which then steps by calls. The volatile keeps the
// compiler from folding the comparison.
inline bool sll_calls_reach_own_get_next() {
    const volatile sll_next_fn resolved = &sll_get_next;
    return resolved == &sll_get_next_of_this_library;
}

#endif

}  // namespace plovikutils::detail

#endif
