#!/usr/bin/env python3
"""The static archive's symbol tables against the export list.
  interface_archive_exports.py --nm <nm> --archive <libplovikutils.a>
      --exports <exports.list> --weak <name>... [--sanitized]
An archive has no version script to hide what the objects define, so:
- every global or weak name a member defines is a listed one: no C++ name,
  no helper, nothing of the print service (in a sanitizer build also the
  AddressSanitizer's marker of a listed data object, __odr_asan.<name> or
  __odr_asan_gen_<name>);
- every listed name is defined by exactly one member, a listed data object
  as data of exactly its listed size, a listed function as code;
- the names given with --weak, which a program may replace, are weak
  definitions, so that the program's own wins the link; every other listed
  name is a strong one, which no stray definition replaces unnoticed;
- no member refers to a name weakly (a reference made weak by mistake is
  left null when nothing else pulls its definition in), nor to the C++
  runtime."""

import argparse
import re

import elfsyms
import symbol_list

# nm --format=posix --print-file-name on an archive (GNU and LLVM alike):
# "archive[member]: name type [value [size]]".
_LINE = re.compile(r"^.*\[([^]]+)\]: ([^ ]+) ([A-Za-z?]) ?([0-9a-fA-F]*) ?([0-9a-fA-F]*)")
_ODR_MARKER = re.compile(r"^__odr_asan(?:\.|_gen_)(.+)$")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    parser.add_argument("--archive", required=True)
    parser.add_argument("--exports", required=True)
    parser.add_argument("--weak", nargs="+", required=True)
    parser.add_argument("--sanitized", action="store_true")
    args = parser.parse_args()
    listed = symbol_list.read(args.exports)
    weak = set(args.weak)

    errors = [f"{name} is given with --weak but not in the export list"
              for name in sorted(weak) if name not in listed.node_of]
    members = set()
    defined_in = {name: [] for name in listed.names}
    output = elfsyms.tool_output([args.nm, "--format=posix", "--print-file-name", "-S",
                                   args.archive])
    for line in output.splitlines():
        if not line.strip():
            continue
        m = _LINE.match(line)
        if not m:
            # GNU nm heads each member with a line of its own name.
            if re.match(r"^.*\[[^]]+\]:$", line):
                continue
            raise elfsyms.CheckError(f'cannot read the nm line "{line}" of {args.archive}')
        member, name, kind = m.group(1), m.group(2), m.group(3)
        size = int(m.group(5), 16) if m.group(5) else 0
        members.add(member)
        where = f"{name} ({member})"
        if kind in "wv":
            errors.append(f"{where}: a weak reference")
            continue
        if kind == "U":
            if re.match(r"^(_Z|__cxa_|__gxx_|_Unwind_)", name):
                errors.append(f"{where}: refers to the C++ runtime")
            continue
        if not (kind.isupper() or kind == "u"):
            continue  # local
        marker = _ODR_MARKER.match(name)
        if args.sanitized and marker and listed.size_of.get(marker.group(1)) is not None:
            continue
        if name not in listed.node_of:
            errors.append(f"{where}, type {kind}: defined global but not in the export list")
            continue
        defined_in[name].append(member)
        want_size = listed.size_of[name]
        if name in weak:
            if kind not in "WV":
                errors.append(f"{where}: type {kind}, not a weak definition that a program's "
                              "own can replace")
        elif kind in "WV":
            errors.append(f"{where}: a weak definition, though not a replaceable name")
        if want_size is None:
            if kind not in "TW":
                errors.append(f"{where}: listed as a function but has symbol type {kind}")
        else:
            if kind not in "BDGSV":
                errors.append(f"{where}: listed as a writable data object but has type {kind}")
            if size != want_size:
                errors.append(f"{where}: defined with {size} bytes, listed with {want_size}")

    if not members:
        errors.append("no member defines or refers to anything")
    for name in listed.names:
        if not defined_in[name]:
            errors.append(f"{name} is listed but no member defines it")
        elif len(defined_in[name]) > 1:
            errors.append(f"{name} is defined by {len(defined_in[name])} members: "
                          + ", ".join(defined_in[name]))

    elfsyms.finish(f"{args.archive}:", errors,
                   f"{len(listed.names)} listed names in {len(members)} members, "
                   f"{len(weak)} of them weak")


if __name__ == "__main__":
    elfsyms.guarded(main)
