// Intrusive singly linked list over the caller's records.
#include <cstdint>

#include "plovikutils.h"
#include "sll_call_target.h"
#include "sll_link.h"

using plovikutils::detail::sll_calls_reach_own_get_next;
using plovikutils::detail::sll_is_set_up;
using plovikutils::detail::sll_next_of;
using plovikutils::detail::sll_read_link;
using plovikutils::detail::sll_write_link;

extern "C" {

// Beside the definition it names, as an alias must be.
__attribute__((visibility("hidden"), alias("sll_get_next"))) void *sll_get_next_of_this_library(
    const sll_list *list, const void *element);

}  // extern "C"

namespace {

// sll_walk and sll_unlink step with the exported sll_get_next, which a
// program or a preloaded library may replace. Asked once per call: while the
// calls would reach this library's definition the steps are made inline,
// with the same code; otherwise every step calls the name.
//
// One loop for each way of stepping and each mode, chosen before the walk:
// a test less per element keeps the walk level with a plain STAILQ walk.
template <bool StepInline, bool Search>
void *walk_from(sll_list *list, sll_walk_fn callback, void *user_arg) {
    void *current = list->head;
    while (current != nullptr) {
        if (callback(current, user_arg) != 0 && Search) {
            return current;
        }
        // Read only after the callback: it may have unlinked the element
        // (ending the walk) or linked a new tail (extending it).
        current = StepInline ? sll_next_of(list, current) : sll_get_next(list, current);
    }
    return nullptr;
}

// The element whose successor is `element`, searched from the head, which
// is not it; null when the element is not on the list (a null one never
// is). Inline, the link word is read with the header's offset: nothing runs
// between the steps that could change the header, so each step gives what
// sll_get_next would.
template <bool StepInline>
void *predecessor_of(const sll_list *list, const void *element) {
    const uint32_t offset = list->link_offset;
    void *current = list->head;
    for (;;) {
        void *successor = StepInline ? sll_read_link(current, offset) : sll_get_next(list, current);
        if (successor == nullptr) {
            return nullptr;
        }
        if (successor == element) {
            return current;
        }
        current = successor;
    }
}

}  // namespace

extern "C" {

int sll_init(sll_list *list, uint32_t link_offset) {
    if (list == nullptr || (link_offset & 3u) != 0) {
        return 0;
    }
    list->head = nullptr;
    list->tail = nullptr;
    list->link_offset = link_offset;
    list->signature = SLL_SIGNATURE;
    return 1;
}

int sll_is_initialized(const sll_list *list) {
    return sll_is_set_up(list) ? 1 : 0;
}

int sll_is_empty(const sll_list *list) {
    return (!sll_is_set_up(list) || list->head == nullptr) ? 1 : 0;
}

int sll_link_head(sll_list *list, void *element) {
    if (!sll_is_set_up(list)) {
        return 0;
    }
    if (element == nullptr) {
        return 1;
    }
    sll_write_link(element, list->link_offset, list->head);
    list->head = element;
    if (list->tail == nullptr) {
        list->tail = element;
    }
    return 1;
}

int sll_link_tail(sll_list *list, void *element) {
    if (!sll_is_set_up(list)) {
        return 0;
    }
    if (element == nullptr) {
        return 1;
    }
    // Read once: the compiler cannot tell that the link word stores below
    // leave the header alone.
    const uint32_t offset = list->link_offset;
    void *old_tail = list->tail;
    list->tail = element;
    if (old_tail != nullptr) {
        sll_write_link(old_tail, offset, element);
    } else {
        list->head = element;
    }
    // Written last so that callers need not clear the word beforehand.
    sll_write_link(element, offset, nullptr);
    return 1;
}

void *sll_get_head(const sll_list *list) {
    return sll_is_set_up(list) ? list->head : nullptr;
}

void *sll_get_tail(const sll_list *list) {
    return sll_is_set_up(list) ? list->tail : nullptr;
}

void *sll_get_next(const sll_list *list, const void *element) {
    return sll_next_of(list, element);
}

void *sll_walk(sll_list *list, sll_walk_fn callback, void *user_arg, int32_t walk_mode) {
    if (!sll_is_set_up(list) || callback == nullptr) {
        return nullptr;
    }
    const bool search = walk_mode == 1;
    if (sll_calls_reach_own_get_next()) {
        return search ? walk_from<true, true>(list, callback, user_arg)
                      : walk_from<true, false>(list, callback, user_arg);
    }
    return search ? walk_from<false, true>(list, callback, user_arg)
                  : walk_from<false, false>(list, callback, user_arg);
}

int sll_unlink(sll_list *list, void *element) {
    if (!sll_is_set_up(list) || list->head == nullptr) {
        return 0;
    }
    const uint32_t offset = list->link_offset;
    void *predecessor = nullptr;
    if (element == list->head) {
        list->head = sll_read_link(element, offset);
    } else {
        // A null element is searched for like any other that is not on the
        // list: a replacement of sll_get_next sees a step from every element.
        predecessor = sll_calls_reach_own_get_next() ? predecessor_of<true>(list, element)
                                                     : predecessor_of<false>(list, element);
        if (predecessor == nullptr) {
            return 0;
        }
        sll_write_link(predecessor, offset, sll_read_link(element, offset));
    }
    if (list->head == nullptr) {
        list->tail = nullptr;
    } else if (list->tail == element) {
        list->tail = predecessor;
    }
    sll_write_link(element, offset, nullptr);
    return 1;
}

int sll_unlink_head(sll_list *list, void **removed) {
    if (!sll_is_set_up(list) || list->head == nullptr) {
        return 0;
    }
    const uint32_t offset = list->link_offset;
    void *first = list->head;
    if (removed != nullptr) {
        *removed = first;
    }
    void *second = sll_read_link(first, offset);
    list->head = second;
    if (second == nullptr) {
        list->tail = nullptr;
    }
    sll_write_link(first, offset, nullptr);
    return 1;
}

}  // extern "C"
