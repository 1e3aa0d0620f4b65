// The public header as a C++ caller sees it, built once per C++ standard with
// -Wpedantic: its names are plain C names in the global namespace.
#include "plovikutils.h"
#include "plovikutils.h"  // the include guard holds

using ip_text_fn = decltype(&::ip_addr_str);
static_assert(sizeof(ip_text_fn) == sizeof(char *(*)(ip_addr)), "ip_addr_str as declared");

int plovikutils_header_cxx_check();

int plovikutils_header_cxx_check() {
    ::ipv6_addr addr = {};
    ::sll_list list = {};
    ::capture_rec rec = {};
    ::img_ver_tuple tuple = {};
    ::sll_walk_fn walk = nullptr;
    return static_cast<int>(sizeof addr + sizeof list + sizeof rec + sizeof tuple) +
           (walk == nullptr);
}
