#!/usr/bin/env python3
"""The library's run-time needs and relocations.
  interface_needed.py --readelf <readelf> --library <so> --allowed <soname>...
      [--print-service <print service library>] [--sanitized]
NEEDED may name only the C library and the print service (in a sanitizer
build also the sanitizer runtimes): no C++ runtime, no libgcc_s, no libm.
And no text relocations, so the code pages stay shared between processes."""

import argparse
import os
import re

import elfsyms


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--allowed", nargs="+", required=True)
    parser.add_argument("--print-service")
    parser.add_argument("--sanitized", action="store_true")
    args = parser.parse_args()

    allowed = list(args.allowed)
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
    errors += [f"has text relocations: {line}" for line in dynamic.textrel]
    elfsyms.finish(f"{args.library} (may need only {', '.join(allowed)}):", errors,
                   f"NEEDED: {', '.join(dynamic.needed)}")


if __name__ == "__main__":
    elfsyms.guarded(main)
