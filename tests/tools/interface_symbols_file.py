#!/usr/bin/env python3
"""The Debian symbols file lists exactly the names of the export list, each
with its version node as dpkg-gensymbols writes it (name@node), and the
linker's marker of each node (node@node); each with the first release that
shipped its node as the version: a program linked against name@node needs a
library that defines the node. That is the release tests/abi/released.list
records the node under (1.2.0 for PLOVIKUTILS_1.0 and PLOVIKUTILS_1.1,
since 1.0.0 and 1.1.0 had no version nodes), and for a node not released
yet the release it is named after (PLOVIKUTILS_1.3: 1.3.0). On a difference
it prints the lines to add and the entries to take out.
  interface_symbols_file.py --exports <exports.list> --record <released.list>
      --symbols <libplovikutils1.symbols>"""

import argparse
import re

import elfsyms
import released_list
import symbol_list


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exports", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--symbols", required=True)
    args = parser.parse_args()
    listed = symbol_list.read(args.exports)
    record = released_list.read(args.record)

    wanted = []
    for node in listed.nodes:
        if node in record.release_of:
            release = released_list.version_text(record.release_of[node])
        else:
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
