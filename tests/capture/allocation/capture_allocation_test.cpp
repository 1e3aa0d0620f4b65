// capture_init's request to calloc, and what it does with the answer. This
// program defines calloc itself and exports it; the executable comes first in
// the loader's lookup, so the library's calls reach it. Outside a test's
// window it hands each call on to the next definition, the C library's or the
// sanitizer runtime's, so everything else allocates as usual.
#include "plovikutils.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

enum class Answer { pass_on, refuse, stand_in };

struct Request {
    size_t count;
    size_t size;
};

std::atomic<Answer> answer{Answer::pass_on};
// What calloc was asked while a window was open (at most a few calls).
std::array<Request, 4> requests;
size_t request_count = 0;
// Handed out for any size: capture_init writes only the header, so a block
// of 4 GiB need not exist for its header to be checked.
alignas(capture_buf) unsigned char stand_in[16];

using calloc_fn = void *(*)(size_t, size_t);
std::atomic<calloc_fn> next_calloc{nullptr};

}  // namespace

// A sanitizer's runtime defines calloc as a weak alias of this name, which
// stays reachable when the program's own calloc takes the alias's place:
// clang links the runtime into the executable itself, where RTLD_NEXT would
// find the C library's calloc and the sanitizer's free would then refuse its
// blocks. Without a sanitizer the name is absent.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void *__interceptor_calloc(size_t count, size_t size) __attribute__((weak));

namespace {

void *pass_on(size_t count, size_t size) {
    if (__interceptor_calloc != nullptr)
        return __interceptor_calloc(count, size);
    calloc_fn next = next_calloc.load();
    if (next == nullptr) {
        // The first call comes before main, in one thread. dlsym allocates
        // nothing when it finds the name; if that changes, say so rather
        // than recurse.
        static std::atomic<bool> resolving{false};
        if (resolving.exchange(true))
            std::abort();
        next = reinterpret_cast<calloc_fn>(dlsym(RTLD_NEXT, "calloc"));
        if (next == nullptr)
            std::abort();
        next_calloc.store(next);
        resolving.store(false);
    }
    return next(count, size);
}

// Opens a window in which calloc gives the chosen answer and records each
// request; only the call under test goes between opening and closing it.
class Window {
public:
    explicit Window(Answer a) {
        request_count = 0;
        std::memset(stand_in, 0, sizeof stand_in);
        answer.store(a);
    }
    ~Window() { answer.store(Answer::pass_on); }
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;
};

capture_buf *init_answered(Answer a, uint32_t record_space) {
    Window w(a);
    return capture_init(record_space);
}

}  // namespace

extern "C" void *calloc(size_t count, size_t size) {
    const Answer a = answer.load();
    if (a == Answer::pass_on)
        return pass_on(count, size);
    if (request_count < requests.size())
        requests[request_count] = Request{count, size};
    ++request_count;
    return a == Answer::refuse ? nullptr : stand_in;
}

namespace {

// Memory runs out: the caller gets null, not a header written through a null
// pointer.
TEST(CaptureInit, NullWhenTheAllocationFails) {
    for (uint32_t wanted : {1u, 4u, 100u, 65540u, 4294967284u}) {
        SCOPED_TRACE(wanted);
        capture_buf *b = init_answered(Answer::refuse, wanted);
        EXPECT_EQ(request_count, 1u);
        EXPECT_EQ(b, nullptr);
    }
}

// A faulty size test would pass a wrapped size (0 to 4 bytes) to calloc and
// get a block back; here no request may be made at all.
TEST(CaptureInit, RefusesZeroAndSizesWhoseBlockWouldWrapWithoutAsking) {
    EXPECT_EQ(init_answered(Answer::stand_in, 0), nullptr);
    EXPECT_EQ(request_count, 0u);
    for (uint32_t wanted = 4294967285u; wanted != 0; ++wanted) {
        SCOPED_TRACE(wanted);
        EXPECT_EQ(init_answered(Answer::stand_in, wanted), nullptr);
        EXPECT_EQ(request_count, 0u);
    }
}

// One zeroed element of the whole block, header included, whose header then
// says that size. The largest accepted size asks for 4294967292 bytes, which
// a 32-bit allocator cannot grant and a sanitizer's need not: the stand-in
// block answers instead.
TEST(CaptureInit, LargestAcceptedSizeAsksForTheWholeBlock) {
    struct Case {
        uint32_t wanted;
        uint32_t total;
    };
    for (Case c : {Case{4294967284u, 4294967292u}, Case{4294967281u, 4294967292u},
                   Case{4294967280u, 4294967288u}, Case{1, 12}, Case{5, 16}}) {
        SCOPED_TRACE(c.wanted);
        capture_buf *b = init_answered(Answer::stand_in, c.wanted);
        ASSERT_EQ(request_count, 1u);
        EXPECT_EQ(requests[0].count, 1u);
        EXPECT_EQ(requests[0].size, size_t{c.total});
        ASSERT_EQ(static_cast<void *>(b), static_cast<void *>(stand_in));
        EXPECT_EQ(b->total_size, c.total);
        EXPECT_EQ(b->fill_size, 8u);
    }
}

}  // namespace
