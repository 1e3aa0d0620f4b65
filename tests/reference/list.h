// A set-up singly linked list as its definition describes it, over elements
// known by their index in one array: the order of the elements on the list,
// and every byte of every element's storage, with the link word written
// wherever an operation writes it. After each call on a set-up header, the
// header's ends and all element bytes must be what this says.
#ifndef PLOVIKUTILS_TESTS_REFERENCE_LIST_H
#define PLOVIKUTILS_TESTS_REFERENCE_LIST_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace reference {

class list_model {
public:
    // The elements: count of them, each `size` bytes, back to back from
    // `elements`, as they are now. The model takes their bytes as they are
    // and their addresses for the link words it writes.
    list_model(unsigned char *elements, std::size_t count, std::size_t size)
        : elements_(elements),
          count_(count),
          size_(size),
          image_(elements, elements + count * size) {}

    // sll_init with this offset succeeded: the list is empty, and the former
    // elements' link words keep what they held.
    void init(std::uint32_t offset) {
        offset_ = offset;
        order_.clear();
    }

    void link_head(int i) {
        set_link(i, head());
        order_.insert(order_.begin(), i);
    }

    void link_tail(int i) {
        if (!order_.empty())
            set_link(order_.back(), element(i));
        set_link(i, nullptr);
        order_.push_back(i);
    }

    // False, with nothing changed, for an element that is not on the list.
    bool unlink(int i) {
        auto it = std::find(order_.begin(), order_.end(), i);
        if (it == order_.end())
            return false;
        if (it != order_.begin())
            set_link(*(it - 1), link_of(i));
        set_link(i, nullptr);
        order_.erase(it);
        return true;
    }

    // The element removed from the head, or -1 for an empty list.
    int unlink_head() {
        if (order_.empty())
            return -1;
        const int first = order_.front();
        unlink(first);
        return first;
    }

    // The elements a walk in this mode visits, in order, with `stops(i)` for
    // the callback's nonzero result; `found` receives the element the walk
    // stops at, or -1.
    template <typename Stops>
    std::vector<int> walk(std::int32_t mode, Stops stops, int &found) const {
        std::vector<int> visits;
        found = -1;
        for (int i : order_) {
            visits.push_back(i);
            if (mode == 1 && stops(i)) {
                found = i;
                break;
            }
        }
        return visits;
    }

    const std::vector<int> &order() const { return order_; }
    bool on_list(int i) const { return std::find(order_.begin(), order_.end(), i) != order_.end(); }
    std::uint32_t offset() const { return offset_; }

    void *element(int i) const { return elements_ + static_cast<std::size_t>(i) * size_; }
    void *head() const { return order_.empty() ? nullptr : element(order_.front()); }
    void *tail() const { return order_.empty() ? nullptr : element(order_.back()); }

    // What element i's link word holds.
    void *link_of(int i) const {
        void *p;
        std::memcpy(&p, bytes(i) + offset_, sizeof p);
        return p;
    }

    // Element i's bytes as they must be.
    const unsigned char *bytes(int i) const {
        return image_.data() + static_cast<std::size_t>(i) * size_;
    }
    std::size_t count() const { return count_; }
    std::size_t size() const { return size_; }

private:
    void set_link(int i, const void *p) {
        std::memcpy(image_.data() + static_cast<std::size_t>(i) * size_ + offset_, &p, sizeof p);
    }

    unsigned char *elements_;
    std::size_t count_;
    std::size_t size_;
    std::vector<unsigned char> image_;
    std::uint32_t offset_ = 0;
    std::vector<int> order_;
};

}  // namespace reference

#endif  // PLOVIKUTILS_TESTS_REFERENCE_LIST_H
