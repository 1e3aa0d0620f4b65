/* Fixed values of the nine hashes, for the GoogleTest suite and the C cases
 * program (C99 and C++). */
#ifndef PLOVIKUTILS_TESTS_CASES_HASH_CASES_H
#define PLOVIKUTILS_TESTS_CASES_HASH_CASES_H

#include <stdint.h>

#include "plovikutils.h"

struct hash_case {
    const char *name;
    uint32_t (*fn)(const void *data, uint32_t length);
    uint32_t empty; /* value for length 0 */
    uint32_t abc;   /* bytes 0x61 0x62 0x63 */
    uint32_t ff;    /* byte 0xFF */
    uint32_t zeros; /* bytes 0x00 0x00 */
};

static const struct hash_case hash_cases[] = {
    {"rs", rs_hash, 0u, 822160044u, 255u, 0u},
    {"js", js_hash, 1315423911u, 446371745u, 787808559u, 615007717u},
    {"pjw", pjw_hash, 0u, 26499u, 255u, 0u},
    {"elf", elf_hash, 0u, 26499u, 255u, 0u},
    {"bkdr", bkdr_hash, 0u, 1677554u, 255u, 0u},
    {"sdbm", sdbm_hash, 0u, 807794786u, 255u, 0u},
    {"djb", djb_hash, 5381u, 193485963u, 177828u, 5859909u},
    {"dek", dek_hash, 0u, 2083u, 223u, 2048u},
    {"ap", ap_hash, 0u, 511219427u, 255u, 2147483647u},
};

#endif /* PLOVIKUTILS_TESTS_CASES_HASH_CASES_H */
