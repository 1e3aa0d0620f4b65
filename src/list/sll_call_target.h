// Whether the library's own calls of sll_get_next reach its own definition.
#ifndef PLOVIKUTILS_SRC_LIST_SLL_CALL_TARGET_H
#define PLOVIKUTILS_SRC_LIST_SLL_CALL_TARGET_H

#include "plovikutils.h"

extern "C" {

// This library's sll_get_next under a hidden name (an alias defined beside
// it): the dynamic linker cannot point it at a replacement.
__attribute__((visibility("hidden"))) void *sll_get_next_of_this_library(const sll_list *list,
                                                                         const void *element);

}  // extern "C"

namespace plovikutils::detail {

// True when a call through the exported name made now would run this
// library's definition, so that stepping inline gives what the calls would.
// False whenever that cannot be told, and then every step is a call. Costs a
// few loads per call once the first call has looked the answer's place up.
bool sll_calls_reach_own_get_next();

}  // namespace plovikutils::detail

#endif
