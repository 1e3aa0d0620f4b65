/* The library's own calls through exported names reach a program's
 * replacement, in C alone, so that this runs against every C library the
 * library is built for (musl too): sll_walk and sll_unlink step with
 * sll_get_next, capture appends with capture_copy, capture_dump_be prints
 * with print_tag, ipv6_prefix_str and ipv6_adj_str start from ipv6_addr_str.
 * Each replacement counts its calls and hands them on to the library's
 * definition (dlsym with RTLD_NEXT), so the results stay what they are. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "plovikutils.h"
#ifdef PLOVIKUTILS_REPLACEMENT_STAND_IN
#include <cmd_prt.h>
#endif

static int failures;

static void expect(const char *what, long got, long want) {
    if (got != want) {
        printf("%s: %ld, not %ld\n", what, got, want);
        ++failures;
    }
}

/* The definition this program's own hides: the library's. */
static void *library_definition(const char *name) {
    void *found = dlsym(RTLD_NEXT, name);
    if (found == NULL) {
        printf("dlsym(RTLD_NEXT, %s): %s\n", name, dlerror());
        exit(1);
    }
    return found;
}

static long next_calls, copy_calls, tag_calls, addr_calls;

void *sll_get_next(const sll_list *list, const void *element) {
    void *(*forward)(const sll_list *, const void *);
    void *found = library_definition("sll_get_next");
    memcpy(&forward, &found, sizeof forward);
    ++next_calls;
    return forward(list, element);
}

void capture_copy(capture_buf *buf, const void *data, uint16_t type, uint32_t length) {
    void (*forward)(capture_buf *, const void *, uint16_t, uint32_t);
    void *found = library_definition("capture_copy");
    memcpy(&forward, &found, sizeof forward);
    ++copy_calls;
    forward(buf, data, type, length);
}

void print_tag(void *print_context, const char *format, uint32_t tag, const void *value,
               uint32_t value_length) {
    void (*forward)(void *, const char *, uint32_t, const void *, uint32_t);
    void *found = library_definition("print_tag");
    memcpy(&forward, &found, sizeof forward);
    ++tag_calls;
    forward(print_context, format, tag, value, value_length);
}

char *ipv6_addr_str(const ipv6_addr *addr, int32_t compress) {
    char *(*forward)(const ipv6_addr *, int32_t);
    void *found = library_definition("ipv6_addr_str");
    memcpy(&forward, &found, sizeof forward);
    ++addr_calls;
    return forward(addr, compress);
}

struct element {
    int value;
    void *link;
};

static int32_t is_three(void *element, void *unused) {
    (void)unused;
    return ((struct element *)element)->value == 3;
}

static void list_steps(void) {
    struct element e[4] = {{1, NULL}, {2, NULL}, {3, NULL}, {4, NULL}};
    struct element outside = {9, NULL};
    sll_list list;
    int i;
    sll_init(&list, (uint32_t)offsetof(struct element, link));
    for (i = 0; i < 4; ++i) {
        sll_link_tail(&list, &e[i]);
    }
    next_calls = 0;
    sll_walk(&list, is_three, NULL, 0);
    expect("a full walk of 4 elements steps", next_calls, 4);
    next_calls = 0;
    expect("a search stopping at the 3rd element finds it",
           sll_walk(&list, is_three, NULL, 1) == &e[2], 1);
    expect("  and steps twice", next_calls, 2);
    next_calls = 0;
    expect("sll_unlink of the 3rd element", sll_unlink(&list, &e[2]), 1);
    expect("  steps twice", next_calls, 2);
    next_calls = 0;
    expect("sll_unlink of one not on the list", sll_unlink(&list, &outside), 0);
    expect("  steps once per element", next_calls, 3);
}

static void capture_appends(void) {
    static const unsigned char data[6] = {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02};
    capture_buf *buf = capture_init(32);
    if (buf == NULL) {
        expect("capture_init(32) gave a block", 0, 1);
        return;
    }
    copy_calls = 0;
    capture(buf, data, 1, sizeof data);
    capture(buf, data, 2, 3);
    capture(buf, NULL, 3, 3);       /* dropped before the append */
    capture(buf, data, 4, 100000u); /* too long: dropped too */
    expect("capture's capture_copy calls for two kept records", copy_calls, 2);
    expect("  and the block holds both", (long)capture_fill_size(buf), 8 + 12 + 8);

#ifdef PLOVIKUTILS_REPLACEMENT_STAND_IN
    {
        FILE *sink = tmpfile();
        cmd_prt_ctx ctx;
        if (sink != NULL) {
            cmd_prt_ctx_open(&ctx, sink);
            tag_calls = 0;
            capture_dump_be(&ctx, buf, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_TEXT);
            /* A type, a length and each 4-byte group: 2 groups, then 1. */
            expect("capture_dump_be's print_tag calls", tag_calls, 2 + 2 + 2 + 1);
            cmd_prt_ctx_close(&ctx);
            fclose(sink);
        }
    }
#endif
    free(buf);
}

static void ipv6_texts(void) {
    ipv6_addr a;
    memset(&a, 0, sizeof a);
    a.bytes[0] = 0x20;
    a.bytes[1] = 0x01;
    a.bytes[15] = 1;
    addr_calls = 0;
    expect("ipv6_prefix_str's text", strcmp(ipv6_prefix_str(&a, 64, 1), "2001::1/64"), 0);
    expect("ipv6_adj_str's text", strcmp(ipv6_adj_str(&a, 0x1f), "2001::1:1f"), 0);
    expect("their ipv6_addr_str calls", addr_calls, 2);
}

int main(void) {
    list_steps();
    capture_appends();
    ipv6_texts();
    printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
