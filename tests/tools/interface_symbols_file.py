#!/usr/bin/env python3
"""The Debian symbols file lists exactly the names of the export list, each
with its version node as dpkg-gensymbols writes it (name@node), and the
linker's marker of each node (node@node); each with the release that brought
its node as the version (PLOVIKUTILS_1.1: 1.1.0). On a difference it prints
the lines to add and the entries to take out.
  interface_symbols_file.py --exports <exports.list> --symbols <libplovikutils1.symbols>"""

import argparse
import re

import elfsyms
import symbol_list


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exports", required=True)
    parser.add_argument("--symbols", required=True)
    args = parser.parse_args()
    listed = symbol_list.read(args.exports)

    wanted = []
    for node in listed.nodes:
        release = node.removeprefix("PLOVIKUTILS_") + ".0"
        wanted += [f"{name}@{node} {release}" for name in [node] + listed.names_of[node]]

    entries = []
    seen = set()
    with open(args.symbols, encoding="utf-8") as f:
        for line in f.read().splitlines():
            m = re.match(r"^ (([A-Za-z_][A-Za-z0-9_.]*)@[^ ]+ [0-9][^ ]*)$", line)
            if m:
                if m.group(2) in seen:
                    raise elfsyms.CheckError(f"{args.symbols}: {m.group(2)} is listed twice")
                seen.add(m.group(2))
                entries.append(m.group(1))
            elif not re.match(r"^(libplovikutils\.so\.[0-9]+ |\* |#)", line):
                raise elfsyms.CheckError(f'{args.symbols}: cannot read the line "{line}"')

    add = [entry for entry in wanted if entry not in entries]
    remove = [entry for entry in entries if entry not in wanted]
    errors = []
    if add:
        errors.append("Add, in sorted place:" + "".join(f"\n     {e}" for e in add))
    if remove:
        errors.append("Not as the export list has it, take out:"
                      + "".join(f"\n     {e}" for e in remove))
    elfsyms.finish(f"{args.symbols} and {args.exports} differ.", errors)


if __name__ == "__main__":
    elfsyms.guarded(main)
