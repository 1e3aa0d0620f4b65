// Finding a shared object's PLT slot for a name in its dynamic section.
#ifndef PLOVIKUTILS_SRC_LIST_SLL_PLT_SLOT_H
#define PLOVIKUTILS_SRC_LIST_SLL_PLT_SLOT_H

#include <link.h>

#include <cstddef>
#include <cstdint>

#include "plovikutils.h"

namespace plovikutils::detail {

using sll_next_fn = void *(*)(const sll_list *, const void *);

// A loaded object as its own program headers describe it, and the offset
// its segments were moved by.
struct SllLoadedObject {
    std::uintptr_t bias;
    const ElfW(Phdr) * headers;
    std::size_t count;
    const ElfW(Dyn) * dynamic;
};

// The slot of object's PLT through which its calls of sll_get_next go, or
// null where it has none whose content is an address: no PLT relocation for
// the name, relocations without addends, or, on 32-bit PowerPC, the old PLT
// (no DT_PPC_GOT), whose slots hold branch instructions. Reads only the
// object's own memory: no loader call, no lock.
const volatile sll_next_fn *sll_find_plt_slot(const SllLoadedObject &object);

}  // namespace plovikutils::detail

#endif
