// Records, link-word access and list checks shared by the list tests.
// The link word is read and written here with memcpy at the list's offset,
// independently of the library, so a check never trusts sll_get_next.
#ifndef PLOVIKUTILS_TESTS_LIST_SLL_SUPPORT_H
#define PLOVIKUTILS_TESTS_LIST_SLL_SUPPORT_H

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plovikutils.h"

namespace sll_test {

constexpr std::size_t kRecordSize = 40;

// A caller's record as raw bytes, so a link word can sit at any multiple of 4
// (misaligned for 8-byte pointers at offsets 4, 12, ...).
struct alignas(8) Record {
    std::array<unsigned char, kRecordSize> bytes;
};

// Fills a record with bytes that no link value written by the list can
// reproduce by accident (never a valid pointer pattern of all zeroes).
inline void fill_pattern(Record &r, unsigned seed) {
    for (std::size_t i = 0; i < r.bytes.size(); ++i) {
        r.bytes[i] = static_cast<unsigned char>(0x80u | ((seed * 37u + i * 11u) & 0x7fu));
    }
}

inline void *link_of(const void *element, std::uint32_t offset) {
    void *value;
    std::memcpy(&value, static_cast<const unsigned char *>(element) + offset, sizeof value);
    return value;
}

inline void set_link(void *element, std::uint32_t offset, const void *value) {
    std::memcpy(static_cast<unsigned char *>(element) + offset, &value, sizeof value);
}

// A non-null address that is never an element: stands for a stale link word.
inline void *stale_pointer() {
    // A made-up address on purpose: it must never compare equal to an element.
    return reinterpret_cast<void *>(  // NOLINT(performance-no-int-to-ptr)
        static_cast<std::uintptr_t>(0x7eadbee0u));
}

// The elements reached from head by following link words, at most `limit`.
inline std::vector<void *> chain(const sll_list &list, std::size_t limit = 64) {
    std::vector<void *> out;
    for (void *e = list.head; e != nullptr && out.size() < limit;
         e = link_of(e, list.link_offset)) {
        out.push_back(e);
    }
    return out;
}

// The whole observable state of a set-up list against the expected order.
inline void expect_list(const sll_list &list, const std::vector<void *> &order) {
    EXPECT_EQ(list.signature, SLL_SIGNATURE);
    EXPECT_EQ(chain(list), order);
    if (order.empty()) {
        EXPECT_EQ(list.head, nullptr);
        EXPECT_EQ(list.tail, nullptr);
        EXPECT_EQ(sll_is_empty(&list), 1);
    } else {
        EXPECT_EQ(list.head, order.front());
        EXPECT_EQ(list.tail, order.back());
        EXPECT_EQ(link_of(order.back(), list.link_offset), nullptr);
        EXPECT_EQ(sll_is_empty(&list), 0);
    }
    EXPECT_EQ(sll_get_head(&list), list.head);
    EXPECT_EQ(sll_get_tail(&list), list.tail);
}

// Raw bytes of any object, to show that a call wrote nothing.
template <typename T>
std::vector<unsigned char> bytes_of(const T &object) {
    std::vector<unsigned char> out(sizeof object);
    std::memcpy(out.data(), &object, sizeof object);
    return out;
}

}  // namespace sll_test

#endif
