// The byte-at-a-time hashes built into a shared object of their own, at -O2:
// calling one costs what a call into libplovikutils costs, so the device's
// instruction counts compare like for like.
#ifndef PLOVIKUTILS_BENCH_HASH_LOOPS_SHARED_H
#define PLOVIKUTILS_BENCH_HASH_LOOPS_SHARED_H

#include <cstdint>

extern "C" {
uint32_t loop_rs_hash(const void *data, uint32_t length);
uint32_t loop_js_hash(const void *data, uint32_t length);
uint32_t loop_pjw_hash(const void *data, uint32_t length);
uint32_t loop_elf_hash(const void *data, uint32_t length);
uint32_t loop_bkdr_hash(const void *data, uint32_t length);
uint32_t loop_sdbm_hash(const void *data, uint32_t length);
uint32_t loop_djb_hash(const void *data, uint32_t length);
uint32_t loop_dek_hash(const void *data, uint32_t length);
uint32_t loop_ap_hash(const void *data, uint32_t length);
}

#endif
