// The plain byte-at-a-time hashes of tests/reference behind a shared object
// boundary (see hash_loops_shared.h).
#include "hash_loops_shared.h"

#include "reference/hashes.h"

extern "C" {

// The wrappers here pass the pointer and length through unchanged and return the reference result
// unmodified, so what holds for null data or a zero length is decided by the reference function
// alone. Their signature matches that of rs_hash and its siblings in plovikutils.h, so one
// function pointer type can hold either set.
uint32_t loop_rs_hash(const void *data, uint32_t length) {
    return reference::rs_hash(data, length);
}
uint32_t loop_js_hash(const void *data, uint32_t length) {
    return reference::js_hash(data, length);
}
uint32_t loop_pjw_hash(const void *data, uint32_t length) {
    return reference::pjw_hash(data, length);
}
uint32_t loop_elf_hash(const void *data, uint32_t length) {
    return reference::elf_hash(data, length);
}
uint32_t loop_bkdr_hash(const void *data, uint32_t length) {
    return reference::bkdr_hash(data, length);
}
uint32_t loop_sdbm_hash(const void *data, uint32_t length) {
    return reference::sdbm_hash(data, length);
}
uint32_t loop_djb_hash(const void *data, uint32_t length) {
    return reference::djb_hash(data, length);
}
uint32_t loop_dek_hash(const void *data, uint32_t length) {
    return reference::dek_hash(data, length);
}
uint32_t loop_ap_hash(const void *data, uint32_t length) {
    return reference::ap_hash(data, length);
}

}  // extern "C"
