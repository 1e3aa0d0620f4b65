#!/usr/bin/env python3
"""Every internal name that may be defined in more than one object (inline
functions and variables, template instances: weak and COMDAT definitions)
has one definition in the whole library. The linker keeps one copy of such
a name and drops the others unchecked, so two different bodies under one
name make every caller of the dropped one run the kept one instead.
  interface_one_definition.py --readelf <readelf> --nm <nm>
      --objects <file of "subsystem=object" lines> --source-dir <project root>
A name of the library's own sources fails when its definitions stand in two
places, or when two subsystems carry it at all: a helper that two subsystems
share belongs in src/common/, whose names are the only ones allowed in more
than one subsystem. Where each name is declared comes from the objects'
debug information, so the check reads a Debug build, where every inline
function used is also emitted out of line. GNU readelf only: LLVM's has no
dump of the debug information."""

import argparse
import os
import re

import elfsyms


def file_table(readelf, path):
    """The source file of each file number of the object's line table."""
    directories, files = {}, {}
    table = None
    for line in elfsyms.tool_output([readelf, "--debug-dump=line", path]).splitlines():
        m = re.search(r"The (Directory|File Name) Table", line)
        if m:
            table = m.group(1)
            continue
        # Only the two tables' rows, not the line statements ("  [0x...]").
        if not re.match(r"^  [0-9]+\t", line):
            continue
        fields = line.strip().split("\t")
        # "(indirect line string, offset: 0x42): /usr/include" in DWARF 5.
        name = re.sub(r"^\([^)]*\): ", "", fields[-1])
        if table == "Directory":
            directories[fields[0]] = name
        elif table == "File Name":
            if not os.path.isabs(name) and fields[1] in directories:
                name = directories[fields[1]] + "/" + name
            files[fields[0]] = os.path.normpath(name)
    return files


def declarations(readelf, path, files):
    """Where each DIE with a linkage name is declared, as "file:line"; and
    whether the object carries debug information at all."""
    where = {}
    linkage = decl_file = decl_line = None
    seen = False

    def end_of_die():
        if linkage and decl_file in files:
            where[linkage] = f"{files[decl_file]}:{decl_line}"

    for line in elfsyms.tool_output([readelf, "--debug-dump=info", path]).splitlines():
        if "Abbrev Number" in line:
            seen = True
            end_of_die()
            linkage = decl_file = decl_line = None
        elif m := re.search(r"DW_AT_decl_file *: (\([a-z0-9_]+\) )?([0-9]+)", line):
            seen, decl_file = True, m.group(2)
        elif m := re.search(r"DW_AT_decl_line *: (\([a-z0-9_]+\) )?([0-9]+)", line):
            seen, decl_line = True, m.group(2)
        elif m := re.search(r"DW_AT_linkage_name *:.*: ([^ ]+)$", line):
            seen, linkage = True, m.group(1)
    end_of_die()
    return where, seen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--objects", required=True)
    parser.add_argument("--source-dir", required=True)
    args = parser.parse_args()
    with open(args.objects, encoding="utf-8") as f:
        entries = [line for line in f.read().splitlines() if line]
    if not entries:
        raise elfsyms.CheckError(f"{args.objects} lists no object files")
    own_prefix = os.path.join(args.source_dir, "src") + "/"
    shared_prefix = own_prefix + "common/"

    places, subsystems, seen = {}, {}, {}
    debug_info_seen = False
    for entry in entries:
        m = re.match(r"^([a-z0-9_]+)=(.+)$", entry)
        if not m:
            raise elfsyms.CheckError(f"{args.objects}: not subsystem=object: {entry}")
        subsystem, path = m.groups()
        # Weak (W, V) and unique (u) definitions: the names the linker may merge.
        merged = [s.name for s in elfsyms.nm_symbols(args.nm, path, "--defined-only")
                  if s.type in "WVu"]
        if not merged:
            continue
        where, has_debug_info = declarations(args.readelf, path,
                                             file_table(args.readelf, path))
        debug_info_seen |= has_debug_info
        for name in merged:
            place = where.get(name, "")
            # The library's own names: declared in its sources, or in its
            # namespace when no declaration was found.
            if not place:
                if not re.match(r"^_ZN(K|L)?11plovikutils", name):
                    continue
                place = "(no debug information)"
            elif not place.startswith(own_prefix):
                continue
            places.setdefault(name, {})[place] = None
            subsystems.setdefault(name, {})[subsystem] = None
            seen.setdefault(name, []).append(f"{subsystem}: {place} ({path})")
    if not debug_info_seen:
        raise elfsyms.CheckError(
            "the objects carry no debug information: the check reads a Debug build")

    errors = []
    for name in places:
        shared = all(place.startswith(shared_prefix) for place in places[name])
        if len(places[name]) > 1 or (len(subsystems[name]) > 1 and not shared):
            errors.append(f"{name}:\n    " + "\n    ".join(seen[name]))
    elfsyms.finish("internal names defined in more than one place or subsystem "
                   "(a helper two subsystems share goes to src/common/):", errors,
                   f"{len(entries)} objects read, {len(places)} merged internal names")


if __name__ == "__main__":
    elfsyms.guarded(main)
