// The test suite's byte-at-a-time hashes behind a shared object boundary
// (see hash_loops_shared.h).
#include "hash_loops_shared.h"

#include "hash/hash_reference.h"

extern "C" {

uint32_t loop_rs_hash(const void *data, uint32_t length) {
    return hashref::rs(data, length);
}
uint32_t loop_js_hash(const void *data, uint32_t length) {
    return hashref::js(data, length);
}
uint32_t loop_pjw_hash(const void *data, uint32_t length) {
    return hashref::pjw(data, length);
}
uint32_t loop_elf_hash(const void *data, uint32_t length) {
    return hashref::elf(data, length);
}
uint32_t loop_bkdr_hash(const void *data, uint32_t length) {
    return hashref::bkdr(data, length);
}
uint32_t loop_sdbm_hash(const void *data, uint32_t length) {
    return hashref::sdbm(data, length);
}
uint32_t loop_djb_hash(const void *data, uint32_t length) {
    return hashref::djb(data, length);
}
uint32_t loop_dek_hash(const void *data, uint32_t length) {
    return hashref::dek(data, length);
}
uint32_t loop_ap_hash(const void *data, uint32_t length) {
    return hashref::ap(data, length);
}

}  // extern "C"
