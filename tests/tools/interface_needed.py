#!/usr/bin/env python3
"""The library's run-time needs and relocations.
  interface_needed.py --readelf <readelf> --library <so>
      [--c-library-of <plain C program>] [--allowed <soname>...]
      [--print-service <print service library>] [--sanitized]
NEEDED may name only the C library and the print service (in a sanitizer
build also the sanitizer runtimes): no C++ runtime, no libgcc_s, no libm.
The C library is named with --allowed, or read from a plain C program of
the same build (libc.so.6 from glibc, libc.so from musl): then the library
may ask version nodes only of the libraries such a program asks them of,
none where the C library has no symbol versions (musl). And no text relocations, so the code pages stay
shared between processes."""

import argparse
import os
import re

import elfsyms


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--c-library-of")
    parser.add_argument("--allowed", nargs="*", default=[])
    parser.add_argument("--print-service")
    parser.add_argument("--sanitized", action="store_true")
    args = parser.parse_args()

    allowed = list(args.allowed)
    versioned = None
    if args.c_library_of:
        program = elfsyms.dynamic_section(args.readelf, args.c_library_of, library=False)
        if not program.needed:
            raise elfsyms.CheckError(f"{args.c_library_of} needs no C library: it is no plain "
                                     "dynamically linked C program")
        allowed += program.needed
        versioned = elfsyms.version_needs(args.readelf, args.c_library_of)
    if not allowed:
        parser.error("name the C library with --allowed or --c-library-of")
    dynamic = elfsyms.dynamic_section(args.readelf, args.library)
    # The print service is allowed under its own SONAME, whichever library it is.
    if args.print_service:
        try:
            allowed.append(elfsyms.dynamic_section(args.readelf, args.print_service).soname)
        except elfsyms.CheckError:
            allowed.append(os.path.basename(args.print_service))

    errors = []
    for lib in dynamic.needed:
        if lib in allowed:
            continue
        if args.sanitized and re.match(r"^lib(asan|ubsan)\.so(\.[0-9]+)*$", lib):
            continue
        errors.append(f"needs {lib}")
    needs = elfsyms.version_needs(args.readelf, args.library) if versioned is not None else {}
    for lib, nodes in needs.items():
        if lib not in versioned and nodes:
            errors.append(f"asks {lib} for versions {', '.join(nodes)}, which a plain C "
                          "program does not")
    errors += [f"has text relocations: {line}" for line in dynamic.textrel]
    elfsyms.finish(f"{args.library} (may need only {', '.join(allowed)}):", errors,
                   f"NEEDED: {', '.join(dynamic.needed)}")


if __name__ == "__main__":
    elfsyms.guarded(main)
