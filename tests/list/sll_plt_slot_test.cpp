// The reader of a shared object's PLT slot for sll_get_next, over objects
// laid out here by hand: a dynamic section, PLT relocations, symbols and
// names in one segment, with its addresses as linked or moved in place by
// the loader's bias. The library's own object only shows the layout its
// loader makes; these show every other the reader decides on.
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sll_call_target.h"

#if PLOVIKUTILS_SLL_READS_PLT_SLOT

#include "sll_plt_slot.h"

namespace {

using plovikutils::detail::sll_find_plt_slot;
using plovikutils::detail::sll_next_fn;
using plovikutils::detail::SllLoadedObject;

#if defined(__x86_64__)
constexpr std::uint32_t slot_type = R_X86_64_JUMP_SLOT;
constexpr std::uint32_t other_type = R_X86_64_GLOB_DAT;
ElfW(Xword) info(std::size_t symbol, std::uint32_t type) {
    return ELF64_R_INFO(symbol, type);
}
#else
constexpr std::uint32_t slot_type = R_PPC_JMP_SLOT;
constexpr std::uint32_t other_type = R_PPC_ADDR32;
ElfW(Word) info(std::size_t symbol, std::uint32_t type) {
    return ELF32_R_INFO(symbol, type);
}
#endif

// The segment's contents, at the link-time address `base`.
// The relocations come last, so that the segment can end exactly where they do.
struct Segment {
    ElfW(Dyn) dynamic[12];
    ElfW(Sym) symbols[4];
    char strings[48];
    sll_next_fn slots[3];
    ElfW(Rela) relocations[3];
};

// How the object is laid out and loaded.
struct Layout {
    std::string name_of_third = "sll_get_next";  // symbol 3, the third relocation's
    bool moved_in_place = true;                  // glibc's dynamic section, else musl's
    std::uintptr_t bias_below_size = 0;          // nonzero: loaded at base + this
    bool at_base = false;                        // loaded where it was linked: no bias
    bool addend = true;                          // DT_PLTREL is DT_RELA
    bool secure_plt = true;                      // 32-bit PowerPC: DT_PPC_GOT present
    std::size_t strings_cut = 0;                 // DT_STRSZ less this
    std::size_t strings_size = 0;                // nonzero: DT_STRSZ, whatever the names
    std::size_t segment_cut = 0;                 // the segment ends this much before them
    bool small_segment = false;  // another header before it: 8 bytes at the same start
    std::uint32_t segment_type = PT_LOAD;
    bool third_name_out_of_range = false;  // st_name past DT_STRSZ
};

class Object {
public:
    explicit Object(const Layout &layout) {
        segment = Segment{};
        const auto runtime = reinterpret_cast<std::uintptr_t>(&segment);
        if (layout.at_base) {
            base = runtime;
        } else if (layout.bias_below_size != 0) {
            base = runtime - layout.bias_below_size;
        } else {
            base = 0x10000;
        }
        bias = runtime - base;

        // Names: "", then the two others, then the third's at the very end.
        std::size_t used = 1;
        const auto add_name = [&](const std::string &name) {
            std::memcpy(segment.strings + used, name.c_str(), name.size() + 1);
            const std::size_t at = used;
            used += name.size() + 1;
            return at;
        };
        segment.symbols[1].st_name = static_cast<ElfW(Word)>(add_name("capture_copy"));
        segment.symbols[2].st_name = static_cast<ElfW(Word)>(add_name("sll_get_next"));
        segment.symbols[3].st_name = static_cast<ElfW(Word)>(add_name(layout.name_of_third));
        const std::size_t strings_size =
            layout.strings_size != 0 ? layout.strings_size : used - layout.strings_cut;
        if (layout.third_name_out_of_range) {
            segment.symbols[3].st_name = static_cast<ElfW(Word)>(strings_size + 1);
        }

        // A PLT slot for capture_copy, a relocation of another type that names
        // sll_get_next, then the slot for symbol 3.
        const std::uint32_t types[3] = {slot_type, other_type, slot_type};
        const std::size_t symbols[3] = {1, 2, 3};
        for (std::size_t i = 0; i < 3; ++i) {
            segment.relocations[i].r_offset = linked(&segment.slots[i]);
            segment.relocations[i].r_info = info(symbols[i], types[i]);
        }

        std::size_t n = 0;
        const auto tag = [&](decltype(ElfW(Dyn)::d_tag) t, ElfW(Addr) v) {
            segment.dynamic[n].d_tag = t;
            segment.dynamic[n].d_un.d_val = v;
            ++n;
        };
        const auto address = [&](const void *p) {
            return layout.moved_in_place ? reinterpret_cast<std::uintptr_t>(p) : linked(p);
        };
        tag(DT_NEEDED, 1);
        tag(DT_JMPREL, address(segment.relocations));
        tag(DT_PLTRELSZ, sizeof segment.relocations);
        tag(DT_PLTREL, layout.addend ? DT_RELA : DT_REL);
        tag(DT_SYMTAB, address(segment.symbols));
        tag(DT_STRTAB, address(segment.strings));
        tag(DT_STRSZ, strings_size);
#if defined(__powerpc__)
        if (layout.secure_plt) {
            tag(DT_PPC_GOT, address(&segment.slots[0]));
        }
#endif
        tag(DT_NULL, 0);

        static_assert(offsetof(Segment, relocations) + sizeof segment.relocations ==
                      sizeof segment);
        count = layout.small_segment ? 2 : 1;
        ElfW(Phdr) &small = headers[0];
        ElfW(Phdr) &whole = headers[count - 1];
        small.p_type = PT_LOAD;
        small.p_vaddr = base;
        small.p_memsz = 8;
        whole.p_type = layout.segment_type;
        whole.p_vaddr = base;
        whole.p_memsz = sizeof segment - layout.segment_cut;
    }

    const volatile sll_next_fn *find() const {
        return sll_find_plt_slot(SllLoadedObject{bias, headers, count, segment.dynamic});
    }
    const volatile sll_next_fn *third_slot() const {
        return &segment.slots[2];
    }

private:
    std::uintptr_t linked(const void *p) const {
        return reinterpret_cast<std::uintptr_t>(p) - bias;
    }

    static Segment segment;  // static: far above any link-time base
    ElfW(Phdr) headers[2]{};
    std::size_t count = 1;
    std::uintptr_t base = 0;
    std::uintptr_t bias = 0;
};

Segment Object::segment;

struct Case {
    const char *what;
    Layout layout;
    bool found;
};

Layout with(void (*change)(Layout &)) {
    Layout layout;
    change(layout);
    return layout;
}

const Case cases[] = {
    // The name ends at the end of the names, the relocations at the end of
    // the segment: found on both bounds.
    {"glibc: addresses moved in place", Layout{}, true},
    {"musl: addresses as linked", with([](Layout &l) { l.moved_in_place = false; }), true},
    {"loaded where linked", with([](Layout &l) { l.at_base = true; }), true},
    {"loaded below its own size: undecided", with([](Layout &l) { l.bias_below_size = 64; }),
     false},
    {"loaded below its size, as linked: undecided", with([](Layout &l) {
         l.bias_below_size = 64;
         l.moved_in_place = false;
     }),
     false},
    {"no PLT relocation for the name", with([](Layout &l) { l.name_of_third = "sll_get_nexz"; }),
     false},
    {"a longer name that starts with it",
     with([](Layout &l) { l.name_of_third = "sll_get_next2"; }), false},
    {"a shorter name", with([](Layout &l) { l.name_of_third = "sll_get_nex"; }), false},
    {"the name's NUL cut off by the names' size", with([](Layout &l) { l.strings_cut = 1; }),
     false},
    {"names shorter than the name", with([](Layout &l) { l.strings_size = 12; }), false},
    {"a name offset past the names", with([](Layout &l) { l.third_name_out_of_range = true; }),
     false},
    {"relocations without addends", with([](Layout &l) { l.addend = false; }), false},
    {"relocations reaching a byte past the segment", with([](Layout &l) { l.segment_cut = 1; }),
     false},
    {"a segment smaller than the relocations before the one holding them",
     with([](Layout &l) { l.small_segment = true; }), true},
    {"the segment not loaded", with([](Layout &l) { l.segment_type = PT_NOTE; }), false},
#if defined(__powerpc__)
    {"the old PLT: no DT_PPC_GOT", with([](Layout &l) { l.secure_plt = false; }), false},
#endif
};

TEST(SllPltSlot, FoundOnlyWhereTheLayoutGivesIt) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Object object(c.layout);
        EXPECT_EQ(object.find(), c.found ? object.third_slot() : nullptr);
    }
}

}  // namespace

#endif
