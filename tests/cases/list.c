/* The list: set-up and refusals, linking at both ends, stepping, walks in
 * both modes, and unlinking from the head, the middle and the tail, the
 * whole order checked after each step. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "plovikutils.h"

/* Drives the list through records that carry their own link word, which the list finds by the byte
   offset given to sll_init. set_up tries offsets and headers without linking a record.
   link_walk_unlink is one long script on five records in which each step builds on the order left
   by the one before, so steps can't be moved or dropped alone. After changes, check_order writes
   the ids from head to tail as text and compares them, which shows lost, doubled or misplaced
   records. */
struct record {
    uint32_t id;
    uint32_t pad;
    void *link; /* at a multiple of 4 that is not 0 */
};

/* The list's order as ids, e.g. "2 0 1", for a check against the text. */
static void order_of(sll_list *list, char *out, size_t size) {
    const struct record *r = (const struct record *)sll_get_head(list);
    size_t used = 0;
    out[0] = '\0';
    /* snprintf returns the length it wanted, so used can pass size when the text is cut. The test
       then ends the loop before size - used could wrap round. */
    for (; r != NULL && used < size; r = (const struct record *)sll_get_next(list, r)) {
        /* used is 0 only for the first record, which therefore gets no space in front: the length
           goes 1, 3, 5 for "4 2 0". */
        used += (size_t)snprintf(out + used, size - used, used ? " %u" : "%u", (unsigned)r->id);
    }
}

static void check_order(const char *what, sll_list *list, const char *want) {
    char got[64];
    order_of(list, got, sizeof got);
    check_text(what, got, want);
}

static int32_t add_id(void *element, void *sum) {
    *(uint32_t *)sum += ((struct record *)element)->id;
    return 0;
}

/* Gives 1 for id 3 and 0 otherwise, so a walk shows by its result whether it acts on a callback's
   answer. */
static int32_t is_id_3(void *element, void *unused) {
    (void)unused;
    return ((struct record *)element)->id == 3;
}

static void set_up(void) {
    static const struct {
        /* Multiples of 4 are accepted, 0 and the very large 0xfffffffc included; the others are
           refused. No record is linked with these offsets, so no link word is written through
           them. */
        uint32_t offset;
        int result;
    } offsets[] = {{0, 1}, {4, 1}, {8, 1}, {0xfffffffcu, 1},
                   {1, 0}, {2, 0}, {6, 0}, {0xffffffffu, 0}};
    sll_list list;
    char what[64];
    size_t i;
    for (i = 0; i < sizeof offsets / sizeof offsets[0]; ++i) {
        /* Starting from zeros lets the signature check below show that a refused sll_init left
           that word alone. */
        memset(&list, 0, sizeof list);
        snprintf(what, sizeof what, "sll_init offset %u", (unsigned)offsets[i].offset);
        check_value(what, (uint64_t)sll_init(&list, offsets[i].offset),
                    (uint64_t)offsets[i].result);
        check_value(what, (uint64_t)sll_is_initialized(&list), (uint64_t)offsets[i].result);
        check_value("signature word", list.signature, offsets[i].result ? SLL_SIGNATURE : 0);
    }
    check_value("sll_init of a null header", (uint64_t)sll_init(NULL, 8), 0);
    check_value("sll_is_empty of a null header", (uint64_t)sll_is_empty(NULL), 1);
    memset(&list, 0, sizeof list);
    /* The header itself stands in as a non-null element, so the refusal can only be due to the
       header. */
    check_value("sll_link_tail on a header never set up", (uint64_t)sll_link_tail(&list, &list), 0);
}

static void link_walk_unlink(void) {
    struct record r[5];
    sll_list list;
    void *removed = NULL;
    uint32_t sum = 0, i;
    for (i = 0; i < 5; ++i) {
        r[i].id = i;
        r[i].pad = 0xA5A5A5A5u;
        /* Each record starts with a non-null link, so the null checks on link words further down
           can pass only if the list wrote them. */
        r[i].link = &r[4 - i]; /* stale until the list writes it */
    }
    check_value("sll_init", (uint64_t)sll_init(&list, offsetof(struct record, link)), 1);
    check_value("sll_is_empty of a new list", (uint64_t)sll_is_empty(&list), 1);
    check_value("sll_get_head of a new list", sll_get_head(&list) == NULL, 1);
    check_value("sll_link_tail 0", (uint64_t)sll_link_tail(&list, &r[0]), 1);
    check_value("sll_link_tail 1", (uint64_t)sll_link_tail(&list, &r[1]), 1);
    check_value("sll_link_head 2", (uint64_t)sll_link_head(&list, &r[2]), 1);
    check_value("sll_link_tail 3", (uint64_t)sll_link_tail(&list, &r[3]), 1);
    check_value("sll_link_head 4", (uint64_t)sll_link_head(&list, &r[4]), 1);
    /* Linking null reports 1 and adds nothing, as the order check after it shows; unlinking null,
       further down, reports 0. */
    check_value("sll_link_tail of a null element", (uint64_t)sll_link_tail(&list, NULL), 1);
    /* The order grows as 0, then 0 1, 2 0 1, 2 0 1 3 and finally 4 2 0 1 3. */
    check_order("after linking", &list, "4 2 0 1 3");
    check_value("sll_get_tail", sll_get_tail(&list) == &r[3], 1);
    check_value("the tail's link word", r[3].link == NULL, 1);
    check_value("sll_get_next of a null element", sll_get_next(&list, NULL) == NULL, 1);

    sll_walk(&list, add_id, &sum, 0);
    check_value("sum of a full walk", sum, 0 + 1 + 2 + 3 + 4);
    /* In mode 1 the walk ends at the first element for which the callback gives non-zero and
       returns that element. */
    check_value("mode-1 walk stops at id 3", sll_walk(&list, is_id_3, NULL, 1) == &r[3], 1);
    /* In mode 0 the same callback's 1 for id 3 is ignored and the walk runs to the end. */
    check_value("a full walk returns null", sll_walk(&list, is_id_3, NULL, 0) == NULL, 1);
    check_value("a walk without callback", sll_walk(&list, NULL, NULL, 1) == NULL, 1);

    check_value("sll_unlink of the middle", (uint64_t)sll_unlink(&list, &r[0]), 1);
    check_order("after unlinking 0", &list, "4 2 1 3");
    check_value("the removed link word", r[0].link == NULL, 1);
    /* r[0] was just removed, so a second unlink must find nothing and report 0. */
    check_value("sll_unlink of one not on the list", (uint64_t)sll_unlink(&list, &r[0]), 0);
    check_value("sll_unlink of a null element", (uint64_t)sll_unlink(&list, NULL), 0);
    check_value("sll_unlink of the tail", (uint64_t)sll_unlink(&list, &r[3]), 1);
    check_order("after unlinking the tail", &list, "4 2 1");
    /* Removing the tail must move the tail back to the record before it, or the next sll_link_tail
       would attach to a removed record. */
    check_value("the new tail", sll_get_tail(&list) == &r[1], 1);
    check_value("sll_unlink_head", (uint64_t)sll_unlink_head(&list, &removed), 1);
    check_value("sll_unlink_head gave the head", removed == &r[4], 1);
    check_order("after unlinking the head", &list, "2 1");
    check_value("sll_unlink_head without a place", (uint64_t)sll_unlink_head(&list, NULL), 1);
    /* Only r[1] is left, at once head and tail, so this unlink has to clear both ends. */
    check_value("sll_unlink of the last", (uint64_t)sll_unlink(&list, &r[1]), 1);
    check_value("sll_is_empty at the end", (uint64_t)sll_is_empty(&list), 1);
    /* A known non-null value, so that any write by the failing call would be seen. */
    removed = &list;
    check_value("sll_unlink_head of an empty list", (uint64_t)sll_unlink_head(&list, &removed), 0);
    check_value("its place untouched", removed == &list, 1);
    for (i = 0; i < 5; ++i) {
        /* pad lies right before link, so a link written at too low an offset would damage it. */
        check_value("records' other words untouched", r[i].id == i && r[i].pad == 0xA5A5A5A5u, 1);
    }
}

void run_list(void) {
    set_up();
    link_walk_unlink();
}
