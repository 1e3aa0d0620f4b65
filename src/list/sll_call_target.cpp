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
#include "sll_call_target.h"

#if PLOVIKUTILS_SLL_READS_PLT_SLOT

#include <elf.h>
#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using plovikutils::detail::sll_next_fn;
using plovikutils::detail::sll_no_slot;
using slot_pointer = const volatile sll_next_fn *;

#if defined(__x86_64__)
constexpr std::uint32_t plt_slot_type = R_X86_64_JUMP_SLOT;
constexpr bool slot_needs_secure_plt = false;
constexpr std::size_t symbol_of(ElfW(Xword) info) {
    return ELF64_R_SYM(info);
}
constexpr std::uint32_t type_of(ElfW(Xword) info) {
    return ELF64_R_TYPE(info);
}
#else
constexpr std::uint32_t plt_slot_type = R_PPC_JMP_SLOT;
constexpr std::size_t symbol_of(ElfW(Word) info) {
    return ELF32_R_SYM(info);
}
constexpr std::uint32_t type_of(ElfW(Word) info) {
    return ELF32_R_TYPE(info);
}
// The old PowerPC PLT holds branch instructions in the slot; only the secure
// PLT, which the dynamic section marks with DT_PPC_GOT, holds an address.
constexpr bool slot_needs_secure_plt = true;
#endif

constexpr char exported_name[] = "sll_get_next";

// The loader gives addresses as integers.
template <typename T>
const T *at_address(std::uintptr_t address) {
    return reinterpret_cast<const T *>(address);  // NOLINT(performance-no-int-to-ptr)
}

// This library as loaded: its segments and the offset they were moved by.
struct LoadedObject {
    std::uintptr_t bias;
    const ElfW(Phdr) * headers;
    std::size_t count;

    bool maps(std::uintptr_t address, std::size_t size) const {
        for (std::size_t i = 0; i < count; ++i) {
            const ElfW(Phdr) &segment = headers[i];
            const std::uintptr_t start = bias + segment.p_vaddr;
            if (segment.p_type == PT_LOAD && address >= start && size <= segment.p_memsz &&
                address - start <= segment.p_memsz - size) {
                return true;
            }
        }
        return false;
    }

    // An address from the dynamic section. glibc moves some of them by the
    // bias in place, other loaders leave them as linked: the one that lies
    // inside this object is right. Both can lie there only for an object
    // loaded below its own size; that case is left undecided (null).
    const void *at(ElfW(Addr) value, std::size_t size) const {
        const bool as_linked = maps(bias + value, size);
        const bool moved = maps(value, size);
        if (as_linked && (!moved || bias == 0)) {
            return at_address<void>(bias + value);
        }
        if (moved && !as_linked) {
            return at_address<void>(value);
        }
        return nullptr;
    }

    const ElfW(Dyn) * dynamic_section() const {
        for (std::size_t i = 0; i < count; ++i) {
            if (headers[i].p_type == PT_DYNAMIC) {
                return at_address<ElfW(Dyn)>(bias + headers[i].p_vaddr);
            }
        }
        return nullptr;
    }
};

// This library's PLT slot for sll_get_next, or sll_no_slot.
slot_pointer find_slot(const LoadedObject &object) {
    const ElfW(Dyn) *dynamic = object.dynamic_section();
    if (dynamic == nullptr) {
        return &sll_no_slot;
    }
    ElfW(Addr) relocations_at = 0;
    ElfW(Addr) symbols_at = 0;
    ElfW(Addr) strings_at = 0;
    std::size_t relocations_size = 0;
    std::size_t strings_size = 0;
    bool relocations_with_addend = false;
    bool slot_holds_address = !slot_needs_secure_plt;
    for (; dynamic->d_tag != DT_NULL; ++dynamic) {
        switch (dynamic->d_tag) {
        case DT_JMPREL: relocations_at = dynamic->d_un.d_ptr; break;
        case DT_PLTRELSZ: relocations_size = dynamic->d_un.d_val; break;
        case DT_PLTREL: relocations_with_addend = dynamic->d_un.d_val == DT_RELA; break;
        case DT_SYMTAB: symbols_at = dynamic->d_un.d_ptr; break;
        case DT_STRTAB: strings_at = dynamic->d_un.d_ptr; break;
        case DT_STRSZ: strings_size = dynamic->d_un.d_val; break;
#if defined(__powerpc__)
        case DT_PPC_GOT: slot_holds_address = true; break;
#endif
        default: break;
        }
    }
    if (!slot_holds_address || !relocations_with_addend || relocations_size == 0) {
        return &sll_no_slot;
    }
    const auto *relocations =
        static_cast<const ElfW(Rela) *>(object.at(relocations_at, relocations_size));
    const auto *symbols = static_cast<const ElfW(Sym) *>(object.at(symbols_at, sizeof(ElfW(Sym))));
    const auto *strings = static_cast<const char *>(object.at(strings_at, strings_size));
    if (relocations == nullptr || symbols == nullptr || strings == nullptr) {
        return &sll_no_slot;
    }
    for (std::size_t i = 0; i < relocations_size / sizeof(ElfW(Rela)); ++i) {
        const ElfW(Rela) &relocation = relocations[i];
        if (type_of(relocation.r_info) != plt_slot_type) {
            continue;
        }
        const std::size_t name = symbols[symbol_of(relocation.r_info)].st_name;
        if (name < strings_size && strings_size - name >= sizeof exported_name &&
            std::memcmp(strings + name, exported_name, sizeof exported_name) == 0) {
            return at_address<volatile sll_next_fn>(object.bias + relocation.r_offset);
        }
    }
    return &sll_no_slot;
}

struct Search {
    std::uintptr_t inside;  // an address in this library's code
    slot_pointer slot;
};

int search_object(dl_phdr_info *info, std::size_t /*info_size*/, void *arg) {
    auto *search = static_cast<Search *>(arg);
    const LoadedObject object{info->dlpi_addr, info->dlpi_phdr, info->dlpi_phnum};
    if (!object.maps(search->inside, 1)) {
        return 0;
    }
    search->slot = find_slot(object);
    return 1;
}

}  // namespace

const volatile sll_next_fn plovikutils::detail::sll_no_slot = nullptr;

std::atomic<slot_pointer> plovikutils::detail::sll_get_next_slot{nullptr};

slot_pointer plovikutils::detail::sll_look_up_get_next_slot() {
    Search search{reinterpret_cast<std::uintptr_t>(&sll_get_next_of_this_library), &sll_no_slot};
    dl_iterate_phdr(search_object, &search);
    sll_get_next_slot.store(search.slot, std::memory_order_relaxed);
    return search.slot;
}

#endif
