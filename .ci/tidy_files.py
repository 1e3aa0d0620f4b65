#!/usr/bin/env python3
"""For .ci/check-tidy: prints "target <triple>" when the database's compiler
is a cross gcc named <triple>-gcc or <triple>-g++, then each source file of
ROOT that the database compiles, once (not googletest's, not generated ones).

Usage: tidy_files.py COMPILE_COMMANDS_JSON ROOT
"""
import json
import os
import re
import shlex
import sys


def main(db_path, root):
    with open(db_path, encoding="utf-8") as f:
        entries = json.load(f)
    if entries:
        first = entries[0]
        argv = first.get("arguments") or shlex.split(first["command"])
        cross = re.match(r"^(.+-linux-gnu[a-z]*)-(gcc|g\+\+)(-[0-9]+)?$",
                         os.path.basename(argv[0]))
        if cross:
            print("target", cross.group(1))
    root = os.path.realpath(root)
    seen = set()
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(os.path.realpath(path), root)
        if relative.startswith(("..", "build" + os.sep)) or path in seen:
            continue
        seen.add(path)
        print(path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
