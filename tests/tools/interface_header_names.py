#!/usr/bin/env python3
"""The public header declares (with PLOVIKUTILS_API) exactly the listed names.
  interface_header_names.py --exports <exports.list> --header <plovikutils.h>"""

import argparse
import re

import elfsyms
import symbol_list

# "PLOVIKUTILS_API char *ip_addr_str(", "extern PLOVIKUTILS_API char pool[96];"
DECLARATION = re.compile(
    r"^[^#/]*PLOVIKUTILS_API[^(\[;]*[^A-Za-z0-9_(\[;]([A-Za-z_][A-Za-z0-9_]*) *[(\[;]")


def header_names(path):
    with open(path, encoding="utf-8") as f:
        return [m.group(1) for m in map(DECLARATION.match, f) if m]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exports", required=True)
    parser.add_argument("--header", required=True)
    args = parser.parse_args()
    listed = symbol_list.read(args.exports).names
    declared = header_names(args.header)

    errors = [f"{name} is listed but not declared in the header"
              for name in listed if name not in declared]
    seen = set()
    for name in declared:
        if name in seen:
            errors.append(f"{name} is declared twice in the header")
        seen.add(name)
        if name not in listed:
            errors.append(f"{name} is declared in the header but not listed, so it is not exported")
    elfsyms.finish(f"{args.header} against {args.exports}:", errors)


if __name__ == "__main__":
    elfsyms.guarded(main)
