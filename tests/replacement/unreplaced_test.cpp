// Without a replacement of sll_get_next, sll_walk and sll_unlink step inline
// in every kind of program. This file is built as a PIE program and, where
// the toolchain links one, as a program without PIE (PLOVIKUTILS_TEST_NO_PIE):
// that one takes sll_get_next's address, which makes its own PLT entry the
// function's address in the whole process, while every call still reaches
// the library's definition. Whether a step calls that definition is seen by
// making its first instruction trap.
//
// Built against a library whose PLT slot cannot be read (the old PowerPC
// PLT, PLOVIKUTILS_TEST_STEPS_BY_CALLS), the same cases show the other side:
// every step is a call, and the first one traps. Built against the static
// archive (PLOVIKUTILS_TEST_STATIC), they show the archive's list stepping
// inline, which tells its own definition by the name's address alone.
#include "plovikutils.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <csetjmp>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using sll_next_fn = void *(*)(const sll_list *, const void *);

// The program's own idea of the address; without PIE, its PLT entry. Taken
// in code: an initialised pointer in data would get a relocation to the
// library's definition instead.
sll_next_fn program_address() {
    return &sll_get_next;
}

void *as_object_pointer(sll_next_fn fn) {
    void *p;
    static_assert(sizeof p == sizeof fn, "function and object pointers alike");
    std::memcpy(&p, &fn, sizeof p);
    return p;
}

// The library's definition: the first one after this program. Linked
// statically, the program holds it, and the name has no other address.
void *library_definition() {
#if PLOVIKUTILS_TEST_STATIC
    return as_object_pointer(program_address());
#else
    void *found = dlsym(RTLD_NEXT, "sll_get_next");
    if (found == nullptr) {
        std::fprintf(stderr, "dlsym(RTLD_NEXT, sll_get_next): %s\n", dlerror());
        std::abort();
    }
    return found;
#endif
}

#if !PLOVIKUTILS_TEST_STATIC
TEST(ProgramAddress, IsThePltEntryOnlyWithoutPie) {
#if PLOVIKUTILS_TEST_NO_PIE
    // Else this program would not show the case it is built for.
    EXPECT_NE(as_object_pointer(program_address()), library_definition());
#else
    EXPECT_EQ(as_object_pointer(program_address()), library_definition());
#endif
}
#endif

// ---- the library's sll_get_next made to trap --------------------------------

#if defined(__x86_64__) || defined(__i386__)
constexpr std::array<unsigned char, 1> trap_instruction{0xcc};  // int3
#elif defined(__powerpc__) && defined(__BIG_ENDIAN__)
constexpr std::array<unsigned char, 4> trap_instruction{0x7f, 0xe0, 0x00, 0x08};  // trap
#else
constexpr std::array<unsigned char, 0> trap_instruction{};
#endif

sigjmp_buf trap_return;

extern "C" void on_trap(int /*signal*/) {
    siglongjmp(trap_return, 1);
}

// Runs `operation`; true when it entered the library's sll_get_next. The
// operation leaves no object to destroy behind when the jump cuts it short.
template <typename Operation>
bool enters_definition(Operation operation) {
    if (sigsetjmp(trap_return, 1) != 0) {
        return true;
    }
    operation();
    return false;
}

struct Element {
    uint32_t id;
    uint32_t pad;
    void *link;
};

class Unreplaced : public ::testing::Test {
protected:
    void SetUp() override {
        if (trap_instruction.empty()) {
            GTEST_SKIP() << "no trap instruction known for this processor";
        }
        code = static_cast<unsigned char *>(library_definition());
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<std::uintptr_t>(code) & ~(page - 1);
        pages = reinterpret_cast<void *>(start);  // NOLINT(performance-no-int-to-ptr)
        pages_size = reinterpret_cast<std::uintptr_t>(code) + trap_instruction.size() - start;
        if (mprotect(pages, pages_size, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) {
            GTEST_SKIP() << "code pages cannot be made writable here";
        }
        std::memcpy(saved.data(), code, trap_instruction.size());
        std::memcpy(code, trap_instruction.data(), trap_instruction.size());
        __builtin___clear_cache(reinterpret_cast<char *>(code),
                                reinterpret_cast<char *>(code) + trap_instruction.size());
        struct sigaction action {};
        action.sa_handler = on_trap;
        sigemptyset(&action.sa_mask);
        ASSERT_EQ(sigaction(SIGTRAP, &action, &old_trap), 0);
        ASSERT_EQ(sigaction(SIGILL, &action, &old_ill), 0);
        patched = true;

        ASSERT_EQ(sll_init(&list, offsetof(Element, link)), 1);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            elements[i].id = static_cast<uint32_t>(i);
        }
    }
    void TearDown() override {
        if (!patched) {
            return;
        }
        sigaction(SIGTRAP, &old_trap, nullptr);
        sigaction(SIGILL, &old_ill, nullptr);
        std::memcpy(code, saved.data(), trap_instruction.size());
        __builtin___clear_cache(reinterpret_cast<char *>(code),
                                reinterpret_cast<char *>(code) + trap_instruction.size());
        mprotect(pages, pages_size, PROT_READ | PROT_EXEC);
    }
    void link(std::size_t n) {
        ASSERT_EQ(sll_init(&list, offsetof(Element, link)), 1);
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(sll_link_tail(&list, &elements[i]), 1);
        }
    }
    std::vector<uint32_t> ids() const {
        std::vector<uint32_t> out;
        for (auto *e = static_cast<const Element *>(list.head); e != nullptr;
             e = static_cast<const Element *>(e->link)) {
            out.push_back(e->id);
        }
        return out;
    }

    sll_list list{};
    std::array<Element, 6> elements{};

private:
    unsigned char *code = nullptr;
    void *pages = nullptr;
    std::size_t pages_size = 0;
    std::array<unsigned char, trap_instruction.size()> saved{};
    struct sigaction old_trap {};
    struct sigaction old_ill {};
    bool patched = false;
};

struct Visits {
    std::vector<uint32_t> ids;
    uint32_t stop_at = UINT32_MAX;
};

int32_t visit(void *element, void *arg) {
    auto *v = static_cast<Visits *>(arg);
    const auto *e = static_cast<const Element *>(element);
    v->ids.push_back(e->id);
    return e->id == v->stop_at ? 1 : 0;
}

std::vector<uint32_t> upto(uint32_t n) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < n; ++i) out.push_back(i);
    return out;
}

#if PLOVIKUTILS_TEST_STEPS_BY_CALLS
constexpr bool steps_by_calls = true;
#else
constexpr bool steps_by_calls = false;
#endif

// Whether an operation that takes `steps` steps entered the definition as
// the library's way of stepping must have it; true when it ran to its end,
// so that its results can be checked.
bool stepped_as_expected(bool entered, std::size_t steps) {
    EXPECT_EQ(entered, steps_by_calls && steps > 0) << steps << " steps";
    return !entered;
}

// Without this the other cases would pass however the library stepped.
TEST_F(Unreplaced, TheProgramsOwnCallsReachTheTrap) {
    link(2);
    EXPECT_TRUE(enters_definition([&] { sll_get_next(&list, &elements[0]); }));
    EXPECT_TRUE(enters_definition([&] { program_address()(&list, &elements[0]); }));
}

TEST_F(Unreplaced, WalkSteps) {
    for (uint32_t n : {0u, 1u, 2u, 6u}) {
        SCOPED_TRACE(n);
        link(n);
        Visits v;
        void *result = &v;
        if (stepped_as_expected(enters_definition([&] { result = sll_walk(&list, visit, &v, 0); }),
                                n)) {
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(v.ids, upto(n));
        }
    }
}

TEST_F(Unreplaced, SearchSteps) {
    link(6);
    for (uint32_t k = 0; k <= 6; ++k) {  // 6: no match
        SCOPED_TRACE(k);
        Visits v;
        v.stop_at = k;
        void *result = &v;
        if (stepped_as_expected(enters_definition([&] { result = sll_walk(&list, visit, &v, 1); }),
                                k)) {
            EXPECT_EQ(result, k < 6 ? &elements[k] : nullptr);
            EXPECT_EQ(v.ids, upto(k < 6 ? k + 1 : 6));
        }
    }
}

TEST_F(Unreplaced, UnlinkSearches) {
    for (uint32_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        link(6);
        int removed = -1;
        if (stepped_as_expected(
                enters_definition([&] { removed = sll_unlink(&list, &elements[k]); }), k)) {
            EXPECT_EQ(removed, 1);
            std::vector<uint32_t> rest = upto(6);
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
            EXPECT_EQ(ids(), rest);
            EXPECT_EQ(sll_get_tail(&list), &elements[k == 5 ? 4 : 5]);
            EXPECT_EQ(elements[k].link, nullptr);
        }
    }
    // Not on the list, or null: the search steps from every element and
    // finds nothing.
    for (Element *absent : {&elements[5], static_cast<Element *>(nullptr)}) {
        link(5);
        int removed = -1;
        if (stepped_as_expected(enters_definition([&] { removed = sll_unlink(&list, absent); }),
                                5)) {
            EXPECT_EQ(removed, 0);
            EXPECT_EQ(ids(), upto(5));
        }
    }
}

}  // namespace
