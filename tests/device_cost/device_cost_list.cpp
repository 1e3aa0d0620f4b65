// The list's walk and unlink search on the device, per element, for
// tests/device_cost/device_cost.py, speaking driver_protocol.h as
// device_cost.cpp does.
//
// Built four times: as a PIE program and as one without PIE, each either
// taking sll_get_next's address (DEVICE_COST_DEFINES_GET_NEXT unset) or
// defining sll_get_next itself with the library's code, which makes every
// step of the library a call. Without PIE, the address taken is this
// program's own PLT entry: the case where the name's address is not the
// library's definition although every call reaches it.
//
// Each row runs at two list lengths; device_cost.py takes the difference
// over the elements between them, so what a call costs besides its steps
// drops out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "driver_protocol.h"
#include "plovikutils.h"

namespace {

struct Element {
    uint32_t payload;
    void *link;
};

constexpr uint32_t lengths[] = {16, 48};
constexpr uint32_t longest = 48;

// One list for each length, each with elements of its own.
struct Fixture {
    sll_list list;
    uint32_t length;
    Element elements[longest];

    void fill(uint32_t n) {
        length = n;
        sll_init(&list, offsetof(Element, link));
        for (uint32_t i = 0; i < n; ++i) sll_link_tail(&list, &elements[i]);
    }
};

Fixture fixtures[std::size(lengths)];
Fixture *current;

// What a caller's visitor does at the least: reads the element. Into the
// user argument, so that a PIE program's callback needs no GOT pointer and
// costs what it costs without PIE.
int32_t add_payload(void *element, void *arg) {
    *static_cast<uint32_t *>(arg) += static_cast<Element *>(element)->payload;
    return 0;
}

uint32_t total;
volatile uint32_t sink;

void walk(unsigned) {
    sll_walk(&current->list, add_payload, &total, 0);
    sink = total;
}

// The search runs over every element but the last: the last is the one
// removed, then linked again at the tail at the same constant cost.
void unlink_last(unsigned) {
    void *last = &current->elements[current->length - 1];
    sll_unlink(&current->list, last);
    sll_link_tail(&current->list, last);
}

struct Operation {
    const char *name;
    void (*call)(unsigned);
};

const Operation operations[] = {
    {"sll_walk", walk},
    {"sll_unlink", unlink_last},
};

template <typename Visit>
void for_each_operation(Visit visit) {
    for (const Operation &op : operations) {
        for (Fixture &fixture : fixtures) {
            char name[32];
            std::snprintf(name, sizeof name, "%s:%u", op.name,
                          static_cast<unsigned>(fixture.length));
            current = &fixture;
            visit(name, op.call);
        }
    }
}

}  // namespace

#if DEVICE_COST_DEFINES_GET_NEXT
// The library's code, here: the steps cost what calls of the library's own
// definition would.
extern "C" void *sll_get_next(const sll_list *list, const void *element) {
    if (list == nullptr || list->signature != SLL_SIGNATURE || element == nullptr) {
        return nullptr;
    }
    void *next;
    std::memcpy(&next, static_cast<const unsigned char *>(element) + list->link_offset,
                sizeof next);
    return next;
}
#else
// Taken in code and kept, as a program that stores the function somewhere
// does; without PIE this makes the program's PLT entry the function's address.
void *(*volatile taken_address)(const sll_list *, const void *);
#endif

int main(int argc, char **argv) {
#if !DEVICE_COST_DEFINES_GET_NEXT
    taken_address = &sll_get_next;
#endif
    for (std::size_t i = 0; i < std::size(lengths); ++i) fixtures[i].fill(lengths[i]);
    device_cost::command command;
    if (!device_cost::read_command(argc, argv, command))
        return 2;
    if (command == device_cost::command::list) {
        for_each_operation(
            [](const char *name, void (*)(unsigned)) { std::printf("%s - -\n", name); });
        return 0;
    }
    const device_cost::loops loops = command == device_cost::command::trace
                                         ? device_cost::loops{64, 128}
                                         : device_cost::loops{128, 384};
    device_cost::print_loops(loops);
    for_each_operation([&](const char *name, void (*call)(unsigned)) {
        if (device_cost::named(name, argc, argv))
            device_cost::measure<~0u>(name, call, loops);
    });
    return 0;
}
