#!/usr/bin/env python3
"""The library's own objects run no code at load or unload: no global
constructors or destructors (dynamic initialisation, static objects with
destructors, constructor/destructor attributes).
  interface_no_ctors.py --readelf <readelf> --nm <nm> --objects <file listing objects>
      [--sanitized]
A sanitizer build registers its own module constructors in prioritised
.init_array.NNNNN sections; there only the unprioritised sections and the
compiler's _GLOBAL__sub_I_ functions count."""

import argparse
import re

import elfsyms

LOAD_TIME_SECTIONS = r"^\.(init_array|fini_array|preinit_array|ctors|dtors)"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--objects", required=True)
    parser.add_argument("--sanitized", action="store_true")
    args = parser.parse_args()
    with open(args.objects, encoding="utf-8") as f:
        objects = [line for line in f.read().splitlines() if line]
    if not objects:
        raise elfsyms.CheckError(f"{args.objects} lists no object files")
    sections = LOAD_TIME_SECTIONS + ("$" if args.sanitized else r"(\.[0-9]+)?$")

    errors = []
    for path in objects:
        errors += [f"{path}: section {name}"
                   for name in elfsyms.section_names(args.readelf, path)
                   if re.match(sections, name)]
        for symbol in elfsyms.nm_symbols(args.nm, path):
            if re.match(r"^_GLOBAL__sub_[ID]_", symbol.name):
                errors.append(f"{path}: static initialisation function {symbol.name}")
            elif symbol.type == "U" and symbol.name in ("__cxa_atexit", "__cxa_guard_acquire",
                                                        "atexit"):
                errors.append(f"{path}: refers to {symbol.name}")
    elfsyms.finish("code that runs at load time:", errors, f"{len(objects)} objects read")


if __name__ == "__main__":
    elfsyms.guarded(main)
