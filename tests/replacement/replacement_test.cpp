// The library's own calls through exported names reach a program's
// replacement: sll_walk and sll_unlink step with sll_get_next, capture
// appends with capture_copy, capture_dump_be prints with print_tag, and
// ipv6_prefix_str and ipv6_adj_str start from ipv6_addr_str. Each
// replacement below records its call and hands it on to the library's
// definition, so the results must stay what they are without it; told not
// to, the capture_copy and print_tag replacements only record, which shows
// that the library leaves that work to the name.
//
// Built against the static archive as well (PLOVIKUTILS_TEST_STATIC): there
// the program's definition takes the place of the library's, which is not
// linked at all, so the replacements hand on to the plain forms below.
#include "plovikutils.h"

#include <cmd_prt.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "reference/capture.h"

namespace {

// What each replacement hands its calls on to: the definition that this
// executable's own hides, the library's; in a static link, the plain form.
template <typename Fn>
Fn handed_on_to([[maybe_unused]] const char *name, [[maybe_unused]] Fn plain) {
#if PLOVIKUTILS_TEST_STATIC
    return plain;
#else
    void *found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::fprintf(stderr, "dlsym(RTLD_NEXT, %s): %s\n", name, dlerror());
        std::abort();
    }
    Fn fn;
    static_assert(sizeof fn == sizeof found, "function and object pointers alike");
    std::memcpy(&fn, &found, sizeof fn);
    return fn;
#endif
}

// ---- the plain forms, for the static link ------------------------------------

void *plain_get_next(const sll_list *list, const void *element) {
    void *next;
    std::memcpy(&next, static_cast<const unsigned char *>(element) + list->link_offset,
                sizeof next);
    return next;
}

// The record at the fill offset of the block (which starts at the buffer):
// type and length in host order, the data, and the pad capture_init zeroed.
void plain_capture_copy(capture_buf *buf, const void *data, uint16_t type, uint32_t length) {
    if (length > 65535)
        return;
    auto *record = reinterpret_cast<unsigned char *>(buf) + buf->fill_size;
    const auto short_length = static_cast<uint16_t>(length);
    std::memcpy(record, &type, 2);
    std::memcpy(record + 2, &short_length, 2);
    if (length != 0)
        std::memcpy(record + 4, data, length);
    buf->fill_size += static_cast<uint32_t>(reference::capture_footprint(length));
}

void plain_print_tag(void *print_context, const char *format, uint32_t tag, const void *value,
                     uint32_t value_length) {
    cmd_prt_arg arg;
    cmd_prt_arg_make(&arg, tag, value, value_length);
    cmd_prt(print_context, format, &arg);
}

// Room for the longest address and any suffix the library appends to it.
char plain_addr_text[2 * PLOVIKUTILS_IPV6_TEXT_SLOT_SIZE];

char *plain_addr_str(const ipv6_addr *addr, int32_t compress) {
    return ipv6_addr_str_r(addr, compress, plain_addr_text, sizeof plain_addr_text);
}

struct NextCall {
    const sll_list *list;
    const void *element;
};
std::vector<NextCall> next_calls;
// When set, the replacement ends every walk or search after this many steps
// by answering null: the library must go by the replacement's answer.
std::size_t next_answers_null_after = SIZE_MAX;

struct CopyCall {
    capture_buf *buf;
    const void *data;
    uint16_t type;
    uint32_t length;
};
std::vector<CopyCall> copy_calls;
// Whether the capture_copy and print_tag replacements hand their calls on.
bool hand_on = true;

struct TagCall {
    void *context;
    std::string format;
    uint32_t tag;
    const void *value;
    std::string shown;  // the number or the 8 digits, as read at the call
    uint32_t value_length;
};
std::vector<TagCall> tag_calls;

struct AddrCall {
    const ipv6_addr *addr;
    int32_t compress;
    char *text;
};
std::vector<AddrCall> addr_calls;

}  // namespace

extern "C" void *sll_get_next(const sll_list *list, const void *element) {
    static const auto forward = handed_on_to("sll_get_next", &plain_get_next);
    next_calls.push_back({list, element});
    if (next_calls.size() > next_answers_null_after)
        return nullptr;
    return forward(list, element);
}

extern "C" void capture_copy(capture_buf *buf, const void *data, uint16_t type, uint32_t length) {
    static const auto forward = handed_on_to("capture_copy", &plain_capture_copy);
    copy_calls.push_back({buf, data, type, length});
    if (hand_on)
        forward(buf, data, type, length);
}

extern "C" void print_tag(void *print_context, const char *format, uint32_t tag, const void *value,
                          uint32_t value_length) {
    static const auto forward = handed_on_to("print_tag", &plain_print_tag);
    std::string shown;
    if (value_length == 8) {
        shown.assign(static_cast<const char *>(value), 8);
    } else {
        uint32_t n;
        std::memcpy(&n, value, sizeof n);
        shown = std::to_string(n);
    }
    tag_calls.push_back({print_context, format, tag, value, shown, value_length});
    if (hand_on)
        forward(print_context, format, tag, value, value_length);
}

extern "C" char *ipv6_addr_str(const ipv6_addr *addr, int32_t compress) {
    static const auto forward = handed_on_to("ipv6_addr_str", &plain_addr_str);
    char *text = forward(addr, compress);
    addr_calls.push_back({addr, compress, text});
    return text;
}

namespace {

class Replaced : public ::testing::Test {
protected:
    void SetUp() override {
        next_calls.clear();
        next_answers_null_after = SIZE_MAX;
        copy_calls.clear();
        hand_on = true;
        tag_calls.clear();
        addr_calls.clear();
    }
};

// ---- sll_get_next ----------------------------------------------------------

struct Element {
    uint32_t id;
    uint32_t pad;
    void *link;
};

class ReplacedNext : public Replaced {
protected:
    void SetUp() override {
        Replaced::SetUp();
        ASSERT_EQ(sll_init(&list, offsetof(Element, link)), 1);
    }
    void link(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            elements[i].id = static_cast<uint32_t>(i);
            ASSERT_EQ(sll_link_tail(&list, &elements[i]), 1);
        }
        next_calls.clear();
    }
    // The steps taken, as element indices; each with this list's header.
    std::vector<std::size_t> steps() const {
        std::vector<std::size_t> out;
        for (const NextCall &c : next_calls) {
            EXPECT_EQ(c.list, &list);
            out.push_back(static_cast<std::size_t>(static_cast<const Element *>(c.element) -
                                                   elements.data()));
        }
        return out;
    }
    static std::vector<std::size_t> upto(std::size_t n) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(i);
        return out;
    }

    sll_list list{};
    std::array<Element, 6> elements{};
};

struct Visits {
    std::vector<uint32_t> ids;
    uint32_t stop_at = UINT32_MAX;
    sll_list *unlink_from = nullptr;  // the visited element is unlinked when set
};

int32_t visit(void *element, void *arg) {
    auto *v = static_cast<Visits *>(arg);
    auto *e = static_cast<Element *>(element);
    v->ids.push_back(e->id);
    if (v->unlink_from != nullptr) {
        EXPECT_EQ(sll_unlink(v->unlink_from, element), 1);
    }
    return e->id == v->stop_at ? 1 : 0;
}

TEST_F(ReplacedNext, WalkStepsOncePerElement) {
    for (std::size_t n : {0u, 1u, 2u, 6u}) {
        SCOPED_TRACE(n);
        SetUp();
        link(n);
        Visits v;
        EXPECT_EQ(sll_walk(&list, visit, &v, 0), nullptr);
        EXPECT_EQ(v.ids.size(), n);
        EXPECT_EQ(steps(), upto(n));
    }
}

TEST_F(ReplacedNext, SearchStepsUpToTheMatch) {
    link(6);
    for (uint32_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        next_calls.clear();
        Visits v;
        v.stop_at = k;
        EXPECT_EQ(sll_walk(&list, visit, &v, 1), &elements[k]);
        EXPECT_EQ(steps(), upto(k));
    }
}

TEST_F(ReplacedNext, UnlinkSearchesWithAStepPerPredecessor) {
    // Unlinking the k-th of six (k from 1) steps k - 1 times.
    for (std::size_t k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        SetUp();
        link(6);
        EXPECT_EQ(sll_unlink(&list, &elements[k - 1]), 1);
        EXPECT_EQ(steps(), upto(k - 1));
        EXPECT_EQ(elements[k - 1].link, nullptr);
    }
    // An element that is not on the list, a null one among them: every
    // element is stepped from, the list left as it was.
    for (Element *absent : {&elements[5], static_cast<Element *>(nullptr)}) {
        SCOPED_TRACE(absent == nullptr ? "null element" : "element not on the list");
        SetUp();
        link(5);
        EXPECT_EQ(sll_unlink(&list, absent), 0);
        EXPECT_EQ(steps(), upto(5));
        EXPECT_EQ(sll_get_tail(&list), &elements[4]);
        EXPECT_EQ(elements[4].link, nullptr);
    }
    // An empty list has no element to step from.
    for (Element *absent : {&elements[0], static_cast<Element *>(nullptr)}) {
        SetUp();
        EXPECT_EQ(sll_unlink(&list, absent), 0);
        EXPECT_EQ(steps(), upto(0));
    }
}

TEST_F(ReplacedNext, TheReplacementsAnswerIsTheStep) {
    link(6);
    next_answers_null_after = 2;
    Visits v;
    EXPECT_EQ(sll_walk(&list, visit, &v, 0), nullptr);
    EXPECT_EQ(v.ids, (std::vector<uint32_t>{0, 1, 2}));

    // The search ends where the replacement says the list ends.
    next_calls.clear();
    EXPECT_EQ(sll_unlink(&list, &elements[4]), 0);
    EXPECT_EQ(steps(), upto(3));
    EXPECT_EQ(elements[3].link, &elements[4]);
}

TEST_F(ReplacedNext, StepAfterTheCallbackUnlinkedTheElement) {
    link(3);
    Visits v;
    v.unlink_from = &list;
    EXPECT_EQ(sll_walk(&list, visit, &v, 0), nullptr);
    EXPECT_EQ(v.ids, (std::vector<uint32_t>{0}));
    EXPECT_EQ(steps(), upto(1));  // the step from the removed element gave null
    EXPECT_EQ(sll_get_head(&list), &elements[1]);
}

// ---- capture_copy and print_tag --------------------------------------------

TEST_F(Replaced, CaptureAppendsThroughCaptureCopy) {
    capture_buf *b = capture_init(16);
    ASSERT_NE(b, nullptr);
    const unsigned char six[6] = {1, 2, 3, 4, 5, 6};
    capture(b, six, 7, 6);      // appended: footprint 12
    capture(b, six, 8, 6);      // 4 bytes left: dropped
    capture(b, nullptr, 8, 0);  // no data: dropped
    capture(b, six, 9, 0);      // a bare header fits
    ASSERT_EQ(copy_calls.size(), 2u);
    EXPECT_EQ(copy_calls[0].buf, b);
    EXPECT_EQ(copy_calls[0].data, six);
    EXPECT_EQ(copy_calls[0].type, 7);
    EXPECT_EQ(copy_calls[0].length, 6u);
    EXPECT_EQ(copy_calls[1].type, 9);
    EXPECT_EQ(copy_calls[1].length, 0u);
    EXPECT_EQ(capture_fill_size(b), 24u);  // the library's copy did the work
    std::free(b);
}

TEST_F(Replaced, CaptureLeavesTheStoreToCaptureCopy) {
    capture_buf *b = capture_init(16);
    ASSERT_NE(b, nullptr);
    const unsigned char data[20] = {};
    hand_on = false;
    capture(b, data, 9, 12);     // fits: handed on
    capture(b, data, 9, 13);     // does not fit
    capture(b, nullptr, 9, 1);   // no data
    capture(b, data, 9, 65536);  // too long
    // length + 4 wraps to 0..3 here: only the length limit stops these
    // before capture_copy.
    for (uint32_t wrapping : {4294967292u, 4294967293u, 4294967294u, 4294967295u})
        capture(b, data, 9, wrapping);
    ASSERT_EQ(copy_calls.size(), 1u);
    EXPECT_EQ(copy_calls[0].buf, b);
    EXPECT_EQ(copy_calls[0].data, data);
    EXPECT_EQ(copy_calls[0].type, 9);
    EXPECT_EQ(copy_calls[0].length, 12u);
    EXPECT_EQ(b->fill_size, 8u);  // the replacement stored nothing
    std::free(b);
}

TEST_F(Replaced, DumpPrintsEachValueThroughPrintTag) {
    capture_buf *b = capture_init(32);
    ASSERT_NE(b, nullptr);
    const unsigned char six[6] = {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02};
    capture(b, six, 258, 6);
    capture(b, six, 3, 0);  // prints nothing

    std::FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    cmd_prt_ctx ctx;
    cmd_prt_ctx_open(&ctx, out);
    capture_dump_be(&ctx, b, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_TEXT);
    cmd_prt_ctx_close(&ctx);

    // Heading type and length, then the two groups.
    ASSERT_EQ(tag_calls.size(), 4u);
    const char *formats[] = {"\nTYPE %s", " LENGTH %s\n", "%s", "%s"};
    const uint32_t lengths[] = {0, 0, 8, 8};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tag_calls[i].context, &ctx);
        EXPECT_EQ(tag_calls[i].format, formats[i]);
        EXPECT_EQ(tag_calls[i].tag,
                  i < 2 ? uint32_t{CMD_PRT_TAG_U32_DEC} : uint32_t{CMD_PRT_TAG_TEXT});
        EXPECT_EQ(tag_calls[i].value_length, lengths[i]);
    }

    // Handed on, the calls still make the whole dump.
    std::string text(256, '\0');
    std::rewind(out);
    text.resize(std::fread(&text[0], 1, text.size(), out));
    std::fclose(out);
    EXPECT_EQ(text, "\nTYPE 258 LENGTH 6\n\ndeadbeef 01020000\n\n");
    std::free(b);
}

// Three tags of the caller's own, which nothing but print_tag receives, and
// each value as print_tag reads it.
TEST_F(Replaced, DumpHandsTheCallersTagsAndValuesToPrintTag) {
    capture_buf *b = capture_init(16);
    ASSERT_NE(b, nullptr);
    const unsigned char five[5] = {0xca, 0xfe, 0xf0, 0x0d, 0x42};
    capture(b, five, 3, 5);

    std::FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    cmd_prt_ctx ctx;
    cmd_prt_ctx_open(&ctx, out);
    hand_on = false;
    capture_dump_be(&ctx, b, 11, 12, 13);
    cmd_prt_ctx_close(&ctx);
    std::fclose(out);

    ASSERT_EQ(tag_calls.size(), 4u);
    EXPECT_EQ(tag_calls[0].format, "\nTYPE %s");
    EXPECT_EQ(tag_calls[0].tag, 11u);
    EXPECT_EQ(tag_calls[0].shown, "3");
    EXPECT_EQ(tag_calls[1].format, " LENGTH %s\n");
    EXPECT_EQ(tag_calls[1].tag, 12u);
    EXPECT_EQ(tag_calls[1].shown, "5");
    EXPECT_EQ(tag_calls[2].format, "%s");
    EXPECT_EQ(tag_calls[2].tag, 13u);
    EXPECT_EQ(tag_calls[2].shown, "cafef00d");
    EXPECT_EQ(tag_calls[3].shown, "42000000");
    std::free(b);
}

// ---- ipv6_addr_str -----------------------------------------------------------

TEST_F(Replaced, PrefixAndAdjacencyTextsStartFromTheAddressText) {
    ipv6_addr addr{};
    addr.bytes[0] = 0x20;
    addr.bytes[1] = 0x01;
    addr.bytes[15] = 0x01;

    char *prefix = ipv6_prefix_str(&addr, 64, 0);
    ASSERT_EQ(addr_calls.size(), 1u);
    EXPECT_EQ(addr_calls[0].addr, &addr);
    EXPECT_EQ(addr_calls[0].compress, 0);
    EXPECT_EQ(addr_calls[0].text, prefix);
    EXPECT_STREQ(prefix, "2001:0:0:0:0:0:0:1/64");

    char *adjacency = ipv6_adj_str(&addr, 0x1f);
    ASSERT_EQ(addr_calls.size(), 2u);
    EXPECT_EQ(addr_calls[1].addr, &addr);
    EXPECT_EQ(addr_calls[1].compress, 1);  // always compressed
    EXPECT_EQ(addr_calls[1].text, adjacency);
    EXPECT_STREQ(adjacency, "2001::1:1f");
}

}  // namespace
