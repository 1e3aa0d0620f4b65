/* A program of the 1.0.0 release, linked against a build without symbol
 * versions as every program was before them: its references name no version
 * and must bind to the versioned library's definitions, data objects (copied
 * into the program) and calls through exported names included. */
#include <dlfcn.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "plovikutils.h"

static int failures;

static void expect_text(const char *what, const char *got, const char *want) {
    if (strcmp(got, want) != 0) {
        fprintf(stderr, "%s gave \"%s\", not \"%s\"\n", what, got, want);
        ++failures;
    }
}

static void expect(const char *what, int holds) {
    if (!holds) {
        fprintf(stderr, "%s\n", what);
        ++failures;
    }
}

struct element {
    int value;
    void *link;
};

static int32_t add_value(void *element, void *sum) {
    *(int *)sum += ((struct element *)element)->value;
    return 0;
}

int main(void) {
    /* Unless the loader found the versioned library, this proves nothing: a
     * name only 1.1 defines is not in the library the program was linked
     * against, and where the C library looks names up by version (glibc),
     * the loaded one has both names under their nodes. */
    expect("the library loaded has no ip_prefix_str_r",
           dlsym(RTLD_DEFAULT, "ip_prefix_str_r") != NULL);
#ifdef PLOVIKUTILS_HAVE_DLVSYM
    expect("the library loaded has no ip_prefix_str@PLOVIKUTILS_1.0",
           dlvsym(RTLD_DEFAULT, "ip_prefix_str", "PLOVIKUTILS_1.0") != NULL);
    expect("the library loaded has no ip_prefix_str_r@PLOVIKUTILS_1.1",
           dlvsym(RTLD_DEFAULT, "ip_prefix_str_r", "PLOVIKUTILS_1.1") != NULL);
#endif

    /* The pool and its counter are the program's copies: the library writes
     * there, slot after slot. */
    const char *prefix = ip_prefix_str(0x0A000000u, 8);
    const char *adjacency = ip_adj_str(0xC0A80101u, 0x1Fu);
    expect_text("ip_prefix_str", prefix, "10.0.0.0/8");
    expect_text("ip_adj_str", adjacency, "192.168.1.1:1f");
    expect("ip_prefix_str did not write slot 0 of ip_prefix_string", prefix == ip_prefix_string);
    expect("ip_adj_str did not write slot 1 of ip_prefix_string",
           adjacency == ip_prefix_string + PLOVIKUTILS_IP_TEXT_SLOT_SIZE);
    expect("ip_prefix_string_next did not count two texts", ip_prefix_string_next == 2);

    /* ipv6_prefix_str appends to the text of ipv6_addr_str, called by name. */
    ipv6_addr address;
    memset(&address, 0, sizeof address);
    address.bytes[0] = 0x20;
    address.bytes[1] = 0x01;
    address.bytes[2] = 0x0d;
    address.bytes[3] = 0xb8;
    address.bytes[15] = 0x01;
    expect_text("ipv6_prefix_str", ipv6_prefix_str(&address, 64, 1), "2001:db8::1/64");
    expect("ipv6_address_string_next did not count one text", ipv6_address_string_next == 1);

    /* sll_walk steps with sll_get_next, called by name. */
    struct element first = {3, NULL};
    struct element second = {4, NULL};
    sll_list list;
    int sum = 0;
    expect("sll_init refused the list", sll_init(&list, offsetof(struct element, link)) == 1);
    sll_link_tail(&list, &first);
    sll_link_tail(&list, &second);
    sll_walk(&list, add_value, &sum, 0);
    expect("sll_walk did not visit both elements", sum == 7);

    if (failures != 0) {
        return 1;
    }
    puts("1.0 caller served by the versioned library");
    return 0;
}
