// The intrusive list driven by a sequence of operations from the input and
// checked against the plain list after every one of them.
//
// The plain list keeps the order of the elements on it and every byte of
// every element's storage: each operation must leave the header and all
// element bytes exactly as it says, so a stray write anywhere in an element
// (not only its link word) is caught. While the header is not set up, every
// call must refuse it and write nothing at all.
#include "fuzz_support.h"

#include <vector>

#include <plovikutils.h>

#include "reference/list.h"

namespace {

constexpr int n_elements = 10;
constexpr size_t element_size = 48;
constexpr uint32_t max_offset = element_size - sizeof(void *);

// The elements' bytes from the seed; returns where they start.
unsigned char *fill(unsigned char (&elements)[n_elements][element_size], uint8_t seed) {
    for (int i = 0; i < n_elements; ++i)
        for (size_t b = 0; b < element_size; ++b)
            elements[i][b] = static_cast<unsigned char>(seed + 31 * i + b);
    return elements[0];
}

struct State {
    // The plain list takes the elements' bytes as they are once filled.
    explicit State(uint8_t seed) : model(fill(elements, seed), n_elements, element_size) {}

    sll_list header;
    alignas(16) unsigned char elements[n_elements][element_size];

    bool set_up = false;
    sll_list frozen;  // the header's bytes while it is not set up
    reference::list_model model;

    void *at(int i) { return elements[i]; }
    int index_of(const void *p) const {
        for (int i = 0; i < n_elements; ++i)
            if (p == elements[i])
                return i;
        return -1;
    }
};

State *st;  // the state of the current input; the walk callbacks reach it here

void check(State &s) {
    FUZZ_CHECK(std::memcmp(s.elements, s.model.bytes(0), sizeof s.elements) == 0);
    if (!s.set_up) {
        FUZZ_CHECK(std::memcmp(&s.header, &s.frozen, sizeof s.header) == 0);
        FUZZ_CHECK(sll_is_initialized(&s.header) == 0);
        FUZZ_CHECK(sll_is_empty(&s.header) == 1);
        FUZZ_CHECK(sll_get_head(&s.header) == nullptr);
        FUZZ_CHECK(sll_get_tail(&s.header) == nullptr);
        return;
    }
    const reference::list_model &m = s.model;
    FUZZ_CHECK(s.header.signature == SLL_SIGNATURE);
    FUZZ_CHECK(s.header.link_offset == m.offset());
    FUZZ_CHECK(s.header.head == m.head() && s.header.tail == m.tail());
    FUZZ_CHECK(sll_is_initialized(&s.header) == 1);
    FUZZ_CHECK(sll_is_empty(&s.header) == (m.order().empty() ? 1 : 0));
    FUZZ_CHECK(sll_get_head(&s.header) == m.head());
    FUZZ_CHECK(sll_get_tail(&s.header) == m.tail());
    // Following the links from the head gives the plain list's order, ending
    // in null.
    void *p = sll_get_head(&s.header);
    for (int i : m.order()) {
        FUZZ_CHECK(p == s.at(i));
        p = sll_get_next(&s.header, p);
    }
    FUZZ_CHECK(p == nullptr);
}

// Any element not on the list, or -1 when all are on it.
int free_element(State &s, uint8_t pick) {
    for (int k = 0; k < n_elements; ++k) {
        int i = (pick + k) % n_elements;
        if (!s.model.on_list(i))
            return i;
    }
    return -1;
}

// ---- walk callbacks --------------------------------------------------------

std::vector<void *> visits;
uint32_t stop_mask;  // elements for which the search callback says stop
int32_t stop_value;  // the nonzero value it says it with
int appended;        // element the appending callback linked, or -1

int32_t search_cb(void *e, void *arg) {
    FUZZ_CHECK(arg == st);
    visits.push_back(e);
    int i = st->index_of(e);
    FUZZ_CHECK(i >= 0);
    return (stop_mask >> i & 1u) != 0 ? stop_value : 0;
}

int32_t unlink_cb(void *e, void *arg) {
    FUZZ_CHECK(arg == st);
    visits.push_back(e);
    FUZZ_CHECK(sll_unlink(&st->header, e) == 1);
    return 0;
}

int32_t append_cb(void *e, void *arg) {
    FUZZ_CHECK(arg == st);
    visits.push_back(e);
    if (appended < 0 && e == st->model.tail()) {
        int f = free_element(*st, 0);
        if (f >= 0) {
            FUZZ_CHECK(sll_link_tail(&st->header, st->at(f)) == 1);
            appended = f;
        }
    }
    return 0;
}

// ---- operations ------------------------------------------------------------

void op_init(State &s, fuzz::Reader &in) {
    uint8_t v = in.u8();
    uint32_t off = (v & 0x80) != 0 ? v % (max_offset + 1)  // any, misaligned too
                                   : (v % (max_offset / 4 + 1)) * 4;
    int r = sll_init(&s.header, off);
    if (off % 4 != 0) {
        FUZZ_CHECK(r == 0);
        return;  // and nothing written, which check() sees
    }
    if (off % alignof(void *) != 0 && r == 0)
        return;  // wider pointers may refuse it
    FUZZ_CHECK(r == 1);
    s.set_up = true;
    s.model.init(off);
}

void op_link_head(State &s, fuzz::Reader &in) {
    uint8_t v = in.u8();
    int e = (v & 0x80) != 0 ? -1 : free_element(s, v);
    int r = sll_link_head(&s.header, e < 0 ? nullptr : s.at(e));
    if (!s.set_up) {
        FUZZ_CHECK(r == 0);
        return;
    }
    FUZZ_CHECK(r == 1);
    if (e < 0)
        return;  // a null element: nothing to link
    s.model.link_head(e);
}

void op_link_tail(State &s, fuzz::Reader &in) {
    int e = free_element(s, in.u8());
    if (e < 0)
        return;  // a null element is never passed here
    int r = sll_link_tail(&s.header, s.at(e));
    if (!s.set_up) {
        FUZZ_CHECK(r == 0);
        return;
    }
    FUZZ_CHECK(r == 1);
    s.model.link_tail(e);
}

void op_unlink(State &s, fuzz::Reader &in) {
    uint8_t v = in.u8();
    int e = v % (n_elements + 1) == n_elements ? -1 : v % (n_elements + 1);
    int r = sll_unlink(&s.header, e < 0 ? nullptr : s.at(e));
    bool removed = s.set_up && e >= 0 && s.model.unlink(e);
    FUZZ_CHECK(r == (removed ? 1 : 0));
}

void op_unlink_head(State &s, fuzz::Reader &in) {
    bool want_out = (in.u8() & 1u) != 0;
    void *sentinel = &s;
    void *out = sentinel;
    int r = sll_unlink_head(&s.header, want_out ? &out : nullptr);
    int first = s.set_up ? s.model.unlink_head() : -1;
    if (first < 0) {
        FUZZ_CHECK(r == 0 && out == sentinel);
        return;
    }
    FUZZ_CHECK(r == 1);
    FUZZ_CHECK(out == (want_out ? s.at(first) : sentinel));
}

void op_get_next(State &s, fuzz::Reader &in) {
    int e = in.u8() % n_elements;
    void *got = sll_get_next(&s.header, s.at(e));
    // On or off the list, the result is what the link word holds.
    FUZZ_CHECK(got == (s.set_up ? s.model.link_of(e) : nullptr));
}

int32_t walk_mode(fuzz::Reader &in) {
    static const int32_t modes[] = {0, 1, 1, 2, -1, 1, INT32_MIN, INT32_MAX};
    uint8_t v = in.u8();
    return (v & 0x80) != 0 ? in.i32() : modes[v % 8];
}

void op_walk_search(State &s, fuzz::Reader &in) {
    int32_t mode = walk_mode(in);
    stop_mask = in.u16();
    stop_value = static_cast<int32_t>(in.u8()) - 128;
    if (stop_value == 0)
        stop_value = 1;
    visits.clear();
    void *r = sll_walk(&s.header, search_cb, &s, mode);

    std::vector<void *> want;
    int found = -1;
    if (s.set_up)
        for (int i : s.model.walk(
                 mode, [](int k) { return (stop_mask >> k & 1u) != 0; }, found))
            want.push_back(s.at(i));
    FUZZ_CHECK(visits == want);
    FUZZ_CHECK(r == (found < 0 ? nullptr : s.at(found)));
}

void op_walk_unlink(State &s, fuzz::Reader &in) {
    int32_t mode = walk_mode(in);
    visits.clear();
    void *r = sll_walk(&s.header, unlink_cb, &s, mode);
    FUZZ_CHECK(r == nullptr);
    // Unlinking the element clears its link word, so the walk ends there.
    if (!s.set_up || s.model.order().empty()) {
        FUZZ_CHECK(visits.empty());
        return;
    }
    FUZZ_CHECK(visits.size() == 1 && visits[0] == s.model.head());
    s.model.unlink_head();
}

void op_walk_append(State &s, fuzz::Reader &in) {
    int32_t mode = walk_mode(in);
    stop_mask = 0;
    visits.clear();
    appended = -1;
    void *r = sll_walk(&s.header, append_cb, &s, mode);
    FUZZ_CHECK(r == nullptr);
    std::vector<void *> want;
    if (s.set_up)
        for (int i : s.model.order()) want.push_back(s.at(i));
    if (appended >= 0) {
        // Linked at the tail from the last element's callback: visited too.
        want.push_back(s.at(appended));
        s.model.link_tail(appended);
    }
    FUZZ_CHECK(visits == want);
}

void op_spoil(State &s, fuzz::Reader &in) {
    // Storage that is not a set-up header: every call must refuse it.
    uint32_t v = in.u32();
    s.header.signature = v == SLL_SIGNATURE ? ~v : v;
    if ((v & 1u) != 0)
        s.header.head = s.at(static_cast<int>(v % n_elements));
    s.set_up = false;
    std::memcpy(&s.frozen, &s.header, sizeof s.header);
}

void op_null_header(State &s, fuzz::Reader &in) {
    void *e = s.at(in.u8() % n_elements);
    FUZZ_CHECK(sll_is_initialized(nullptr) == 0);
    FUZZ_CHECK(sll_is_empty(nullptr) == 1);
    FUZZ_CHECK(sll_link_head(nullptr, e) == 0);
    FUZZ_CHECK(sll_link_tail(nullptr, e) == 0);
    FUZZ_CHECK(sll_unlink(nullptr, e) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Reader in(data, size);
    // Header storage starts as garbage that is not a set-up header.
    sll_list garbage;
    std::memset(&garbage, 0, sizeof garbage);
    in.bytes(&garbage, sizeof garbage);
    if (garbage.signature == SLL_SIGNATURE)
        garbage.signature = 0;
    State s(in.u8());
    st = &s;
    std::memcpy(&s.header, &garbage, sizeof garbage);
    std::memcpy(&s.frozen, &s.header, sizeof s.header);

    for (int step = 0; step < 200 && !in.empty(); ++step) {
        switch (in.u8() % 13) {
        case 0: op_init(s, in); break;
        case 1:
        case 2: op_link_head(s, in); break;
        case 3:
        case 4: op_link_tail(s, in); break;
        case 5: op_unlink(s, in); break;
        case 6: op_unlink_head(s, in); break;
        case 7: op_get_next(s, in); break;
        case 8: op_walk_search(s, in); break;
        case 9: op_walk_unlink(s, in); break;
        case 10: op_walk_append(s, in); break;
        case 11: op_spoil(s, in); break;
        case 12: op_null_header(s, in); break;
        }
        check(s);
    }
    st = nullptr;
    return 0;
}
