#!/usr/bin/env python3
"""The maintainer's release step: records in tests/abi/released.list the release
that project(... VERSION ...) names, and every node of src/exports.list not
recorded yet, with its names and sizes, as shipped by that release. From then
on the test release.released_nodes_unchanged holds src/exports.list to the
record. Run it once, when the release is made, and commit the record with the
release's changelog entry:
  python3 tools/release_record.py"""

import os
import re
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The readers and the dump are the checks' own: they stay beside them, in
# tests/tools, so that the tool and the test read and write alike.
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "tools"))
import released_list  # noqa: E402 (after the path it is found on)
import symbol_list  # noqa: E402 (after the path it is found on)


def project_version():
    with open(f"{SOURCE_DIR}/CMakeLists.txt", encoding="utf-8") as f:
        m = re.search(r"project\(\s*plovikutils\s+VERSION\s+([0-9]+)\.([0-9]+)\.([0-9]+)",
                      f.read())
    if not m:
        sys.exit("CMakeLists.txt: no project(plovikutils VERSION <major>.<minor>.<patch>)")
    return tuple(int(part) for part in m.groups())


def main():
    record_path = f"{SOURCE_DIR}/tests/abi/released.list"
    record = released_list.read(record_path)
    exports = symbol_list.read(f"{SOURCE_DIR}/src/exports.list")
    version = project_version()
    text = released_list.version_text(version)
    if version in record.releases:
        sys.exit(f"{record_path} has release {text} already: raise project(... VERSION ...) "
                 "in CMakeLists.txt for a new release")
    if record.releases and version < record.releases[-1]:
        sys.exit(f"{record_path} has a later release than {text}")
    with open(f"{SOURCE_DIR}/debian/changelog", encoding="utf-8") as f:
        top = f.readline()
    if not top.startswith(f"libplovikutils ({text})"):
        sys.exit(f"debian/changelog's top entry is not {text}: add the release's entry first "
                 "(python3 tests/tools/release_versions.py --source-dir . checks the rest)")
    lines = [f"release {text}"]
    for node in exports.nodes:
        if node in record.entries_of:
            continue
        lines.append(f"[{node}]")
        for name in exports.names_of[node]:
            size = exports.size_of[name]
            lines.append(name if size is None else f"{name} {size}")
    with open(record_path, "a", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{record_path}: release {text}, nodes: "
          + (", ".join(line[1:-1] for line in lines if line.startswith("[")) or "none"))


if __name__ == "__main__":
    main()
