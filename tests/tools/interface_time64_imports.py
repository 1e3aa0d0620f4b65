#!/usr/bin/env python3
"""The library's imports from the C library on a target whose default time_t
has 32 bits: none of the functions that take or give a time under their
32-bit-time names (ctime@GLIBC_2.0 and the like). Built with 64-bit time,
the library reaches the C library's 64-bit-time functions instead
(__localtime64_r and the like), as embedded build systems demand.
  interface_time64_imports.py --objdump <objdump> --library <so>"""

import argparse

import elfsyms

# The C library's functions of <time.h>, <sys/time.h>, <sys/stat.h> and
# <utime.h> whose 32-bit-time names stay for old programs, with a 64-bit
# counterpart under another name.
TIME32_NAMES = set("""
    time stime difftime mktime timegm timelocal
    ctime ctime_r localtime localtime_r gmtime gmtime_r
    gettimeofday settimeofday adjtime
    clock_gettime clock_settime clock_getres clock_nanosleep nanosleep
    timer_settime timer_gettime timespec_get timespec_getres
    utime utimes lutimes futimes futimesat utimensat futimens
    stat fstat lstat fstatat stat64 fstat64 lstat64 fstatat64
    select pselect ppoll""".split())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--library", required=True)
    args = parser.parse_args()
    imports = elfsyms.objdump_imports(args.objdump, args.library)

    errors = [f"{name} is imported with 32-bit time: {line}"
              for name, line in imports if name in TIME32_NAMES]
    # A table read wrongly would pass for a clean one.
    if "snprintf" not in (name for name, _ in imports):
        errors.append("no import of snprintf read from the table: is it objdump -T output?")
    elfsyms.finish(f"{args.library}:", errors, f"{len(imports)} imports read")


if __name__ == "__main__":
    elfsyms.guarded(main)
