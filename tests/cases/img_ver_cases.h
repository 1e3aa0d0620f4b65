/* Version texts and flat numbers with what img_ver_toi and
 * img_ver_flat2tuple give for them, for the GoogleTest suite and the C cases
 * program (C99 and C++). */
#ifndef PLOVIKUTILS_TESTS_CASES_IMG_VER_CASES_H
#define PLOVIKUTILS_TESTS_CASES_IMG_VER_CASES_H

#include <stdint.h>

struct img_ver_toi_case {
    const char *version;
    int32_t bound;
    int32_t expected;
};

static const struct img_ver_toi_case img_ver_toi_versions[] = {
    {"4.2(7)X1(3)", 100, 427},
    {"12.1(35)X", 100, 1213},
    {"1.2.3", 100, 123},
    {"0.0(7)", 100, 7},
    {"V12.a3(4)", 100, 1234},
    {"4.2(x7)", 100, 427},
    {"4.2((7)", 100, 427},
    {"1(2(3", 100, 12},
    {"(5", 100, 5},
    {"", 100, 0},
    {"abc", 100, 0},
    {"4.2(", 100, 42},
    {"(", 100, 0},
    {"0", 100, 0},
    {"000(0", 100, 0},
    /* Bytes above 127 are no digits, not even the Latin-1 superscripts. */
    {"\xb2\xb3\xb9\xff\x80", 100, 0},
    {"\xff"
     "4.2\xb3(\xb9"
     "7)",
     100, 427},
};

static const struct img_ver_toi_case img_ver_toi_bounds[] = {
    {"4.2(7)", 6, 427},
    {"4.2(7)", 5, 427},
    {"4.2(7)", 4, 42},
    {"4.2(7)", 3, 42},
    {"4.2(7)", 1, 4},
    {"4.2(7)", 0, 0},
    {"4.2(7)", -1, 0},
    {"4.2(7)", INT32_MIN, 0},
    {"4.2(7)", INT32_MAX, 427},
    /* The zero byte counts as a character when the scan reaches it. */
    {"70", 3, 70},
    {"70", 2, 70},
    {"70", 1, 7},
    {"70", INT32_MAX, 70},
};

static const struct img_ver_toi_case img_ver_toi_largest[] = {
    {"2147483647", 100, 2147483647},
    {"2147483646(", 100, 2147483646},
    {"214748364(7", 100, 2147483647},
    {"000000000002147483647", 100, 2147483647},
};

struct img_ver_tuple_case {
    uint32_t flat;
    uint32_t major, minor, maint;
};

static const struct img_ver_tuple_case img_ver_tuple_cases[] = {
    {100, 1, 0, 0}, {427, 4, 2, 7}, {999, 9, 9, 9}, {101, 1, 0, 1}, {190, 1, 9, 0},
};

#endif /* PLOVIKUTILS_TESTS_CASES_IMG_VER_CASES_H */
