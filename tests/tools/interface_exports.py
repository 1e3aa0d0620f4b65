#!/usr/bin/env python3
"""The library's dynamic symbol table against the export list.
  interface_exports.py --nm <nm> --library <so> --exports <exports.list>
- every defined dynamic symbol is a listed name (or the marker of a listed
  version node): no C++ name, no helper, none of the print service's names;
  which node each name carries is interface_symbol_versions.py's to test;
- a listed data object is a data symbol of exactly its listed size, a listed
  function is a code symbol (sizes are exact in sanitizer builds too: the
  library keeps its exported names interposable, and AddressSanitizer adds
  no redzone to an object that a program may replace);
- every listed name is exported;
- the library refers to no C++ runtime name (in a sanitizer build, where the
  library is linked without -z defs, nothing else would catch it)."""

import argparse
import re

import elfsyms
import symbol_list


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--exports", required=True)
    args = parser.parse_args()
    listed = symbol_list.read(args.exports)

    errors = []
    exported = []
    for symbol in elfsyms.nm_symbols(args.nm, args.library, "-D", "--defined-only", "-S"):
        name, kind = symbol.name, symbol.type
        # The linker marks each version node with an absolute symbol of its name.
        if kind == "A" and name in listed.nodes:
            continue
        if name.startswith("_Z"):
            errors.append(f"{name}: a decorated C++ name is exported")
        elif name.startswith("cmd_prt"):
            errors.append(f"{name}: a name of the print service is exported")
        elif name not in listed.node_of:
            errors.append(f"{name} (type {kind}) is exported but not in the export list")
        else:
            exported.append(name)
            want_size = listed.size_of[name]
            if want_size is None:
                if kind not in "Tt":
                    errors.append(f"{name}: listed as a function but has symbol type {kind}")
            else:
                if kind not in "BbDdGgSs":
                    errors.append(
                        f"{name}: listed as a writable data object but has symbol type {kind}")
                if symbol.size != want_size:
                    errors.append(
                        f"{name}: exported with {symbol.size} bytes, listed with {want_size}")

    errors += [f"{name} is listed but not exported" for name in listed.names
               if name not in exported]

    for symbol in elfsyms.nm_symbols(args.nm, args.library, "-D", "--undefined-only"):
        if re.match(r"^(_Z|__cxa_|__gxx_|_Unwind_)", symbol.name) \
                and symbol.name != "__cxa_finalize":
            errors.append(f"{symbol.name}: the library refers to the C++ runtime")

    elfsyms.finish(f"{args.library}:", errors,
                   f"{len(exported)} of {len(listed.names)} listed names exported")


if __name__ == "__main__":
    elfsyms.guarded(main)
