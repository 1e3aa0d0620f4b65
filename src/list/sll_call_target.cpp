// Where the library's own calls of sll_get_next go.
//
// A call through an exported name from inside this shared object goes
// through the object's PLT slot for the name, which the dynamic linker fills
// with the definition every such call reaches: a program's or an earlier
// library's replacement, or this library's own. The name's address answers
// another question: a program linked without PIE that takes the address has
// a PLT entry of its own stand for the function in the whole process, so the
// address is not this library's definition although every call still runs
// it. Where the slot can be read, it is what decides.
//
// The slot is found from this object's own headers and dynamic section,
// which the linker marks with __ehdr_start and _DYNAMIC: asking the loader
// (dl_iterate_phdr, dladdr) would take its lock, and a child forked while
// another thread held it would wait for ever in its first walk.
#include "sll_call_target.h"

#if PLOVIKUTILS_SLL_READS_PLT_SLOT

#include <elf.h>
#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sll_plt_slot.h"

// Defined by the linker in every shared object, hidden: reached without a
// relocation that the loader would have to resolve by name. <link.h>
// declares _DYNAMIC already, without the visibility.
extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
__attribute__((visibility("hidden"))) extern const ElfW(Ehdr) __ehdr_start;
}
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
__attribute__((visibility("hidden"))) extern ElfW(Dyn) _DYNAMIC[];

namespace {

using plovikutils::detail::sll_next_fn;
using plovikutils::detail::sll_no_slot;
using plovikutils::detail::SllLoadedObject;
using slot_pointer = const volatile sll_next_fn *;

SllLoadedObject this_object() {
    // The headers lie past the object that __ehdr_start is declared as, so
    // they are reached through the integer address: a pointer derived from
    // the header would read beyond its object.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(&__ehdr_start);
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto *headers = reinterpret_cast<const ElfW(Phdr) *>(start + __ehdr_start.e_phoff);
    // A shared object has a PT_DYNAMIC header: _DYNAMIC is where it points.
    std::size_t dynamic = 0;
    while (headers[dynamic].p_type != PT_DYNAMIC) {
        ++dynamic;
    }
    const std::uintptr_t bias =
        reinterpret_cast<std::uintptr_t>(_DYNAMIC) - headers[dynamic].p_vaddr;
    return {bias, headers, __ehdr_start.e_phnum, _DYNAMIC};
}

}  // namespace

const volatile sll_next_fn plovikutils::detail::sll_no_slot = nullptr;

std::atomic<slot_pointer> plovikutils::detail::sll_get_next_slot{nullptr};
static_assert(std::atomic<slot_pointer>::is_always_lock_free, "the slot's cache takes no lock");

slot_pointer plovikutils::detail::sll_look_up_get_next_slot() {
    slot_pointer slot = sll_find_plt_slot(this_object());
    if (slot == nullptr) {
        slot = &sll_no_slot;
    }
    sll_get_next_slot.store(slot, std::memory_order_relaxed);
    return slot;
}

#endif
