// A shared object's PLT slot for sll_get_next, read from its dynamic section
// and its PLT relocations. sll_call_target.cpp hands it this library's own
// headers and dynamic section; tests hand it objects laid out by hand.
#include "sll_call_target.h"

#if PLOVIKUTILS_SLL_READS_PLT_SLOT

#include <elf.h>

#include <cstring>

#include "sll_plt_slot.h"

namespace {

using plovikutils::detail::sll_next_fn;
using plovikutils::detail::SllLoadedObject;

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

template <typename T>
const T *at_address(std::uintptr_t address) {
    return reinterpret_cast<const T *>(address);  // NOLINT(performance-no-int-to-ptr)
}

bool maps(const SllLoadedObject &object, std::uintptr_t address, std::size_t size) {
    for (std::size_t i = 0; i < object.count; ++i) {
        const ElfW(Phdr) &segment = object.headers[i];
        // Below the start, address - start wraps round to beyond the size.
        const std::uintptr_t start = object.bias + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && size <= segment.p_memsz &&
            address - start <= segment.p_memsz - size) {
            return true;
        }
    }
    return false;
}

// An address from the dynamic section. glibc moves some of them by the bias
// in place, musl leaves them as linked: the one that lies inside the object
// is right. Both can lie there only for an object loaded below its own size
// (a bias of 0 makes them one); that case is left undecided (null).
const void *at(const SllLoadedObject &object, ElfW(Addr) value, std::size_t size) {
    const bool as_linked = maps(object, object.bias + value, size);
    const bool moved = maps(object, value, size);
    if (as_linked && (!moved || object.bias == 0)) {
        return at_address<void>(object.bias + value);
    }
    if (moved && !as_linked) {
        return at_address<void>(value);
    }
    return nullptr;
}

}  // namespace

const volatile sll_next_fn *plovikutils::detail::sll_find_plt_slot(const SllLoadedObject &object) {
    ElfW(Addr) relocations_at = 0;
    ElfW(Addr) symbols_at = 0;
    ElfW(Addr) strings_at = 0;
    std::size_t relocations_size = 0;
    std::size_t strings_size = 0;
    bool relocations_with_addend = false;
    bool slot_holds_address = !slot_needs_secure_plt;
    for (const ElfW(Dyn) *entry = object.dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_JMPREL: relocations_at = entry->d_un.d_ptr; break;
        case DT_PLTRELSZ: relocations_size = entry->d_un.d_val; break;
        case DT_PLTREL: relocations_with_addend = entry->d_un.d_val == DT_RELA; break;
        case DT_SYMTAB: symbols_at = entry->d_un.d_ptr; break;
        case DT_STRTAB: strings_at = entry->d_un.d_ptr; break;
        case DT_STRSZ: strings_size = entry->d_un.d_val; break;
#if defined(__powerpc__)
        case DT_PPC_GOT: slot_holds_address = true; break;
#endif
        default: break;
        }
    }
    if (!slot_holds_address || !relocations_with_addend) {
        return nullptr;
    }
    const auto *relocations =
        static_cast<const ElfW(Rela) *>(at(object, relocations_at, relocations_size));
    const auto *symbols = static_cast<const ElfW(Sym) *>(at(object, symbols_at, sizeof(ElfW(Sym))));
    const auto *strings = static_cast<const char *>(at(object, strings_at, strings_size));
    if (relocations == nullptr || symbols == nullptr || strings == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < relocations_size / sizeof(ElfW(Rela)); ++i) {
        const ElfW(Rela) &relocation = relocations[i];
        if (type_of(relocation.r_info) != plt_slot_type) {
            continue;
        }
        const std::size_t name = symbols[symbol_of(relocation.r_info)].st_name;
        if (strings_size >= sizeof exported_name && name <= strings_size - sizeof exported_name &&
            std::memcmp(strings + name, exported_name, sizeof exported_name) == 0) {
            return at_address<volatile sll_next_fn>(object.bias + relocation.r_offset);
        }
    }
    return nullptr;
}

#endif
