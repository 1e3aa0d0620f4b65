#!/usr/bin/env python3
"""A node that a release has shipped never gains or loses a name: each node of
tests/abi/released.list is in src/exports.list with the same names, sizes and
order, and the nodes of the list not recorded yet (those of the coming
release, which may change freely) come after every recorded one.
  release_nodes_check.py --exports <exports.list> --record <released.list>"""

import argparse
import sys

import released_list
import symbol_list

HOW = ('A program linked against a shipped node needs every name of it, where it was: '
       'put a new name under a new node [PLOVIKUTILS_<major>.<minor>] of the coming release, '
       'after the others, and leave the shipped ones as recorded (CONTRIBUTING.md, '
       '"Changing the interface").')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exports", required=True)
    parser.add_argument("--record", required=True)
    a = parser.parse_args()
    try:
        exports = symbol_list.read(a.exports)
        record = released_list.read(a.record)
    except (symbol_list.ListError, released_list.RecordError) as e:
        sys.exit(str(e))

    failures = []
    for node in record.nodes:
        shipped = released_list.version_text(record.release_of[node])
        if node not in exports.names_of:
            failures.append(f"{a.exports} has no node {node}, which release {shipped} shipped.")
            continue
        listed = [(name, exports.size_of[name]) for name in exports.names_of[node]]
        recorded = record.entries_of[node]
        gained = [name for name, _ in listed if name not in dict(recorded)]
        lost = [name for name, _ in recorded if name not in dict(listed)]
        resized = [f"{name} ({size} bytes, recorded {dict(recorded)[name]})"
                   for name, size in listed
                   if name in dict(recorded) and dict(recorded)[name] != size]
        for what, names in (("gained", gained), ("lost", lost), ("resized", resized)):
            if names:
                failures.append(f"{node}, shipped in release {shipped}, has {what}: "
                                + ", ".join(names) + ".")
        if not (gained or lost or resized) and listed != recorded:
            failures.append(f"{node}, shipped in release {shipped}, lists its names in "
                            f"another order than recorded in {a.record}.")
    recorded_index = [exports.nodes.index(n) for n in record.nodes if n in exports.nodes]
    for node in exports.nodes:
        if node not in record.entries_of and recorded_index and \
                exports.nodes.index(node) < max(recorded_index):
            failures.append(f"{node} is not recorded as released but comes before a "
                            "released node.")
    if failures:
        sys.exit(f"{a.exports} and the released nodes of {a.record} differ:\n  "
                 + "\n  ".join(failures) + "\n" + HOW)


if __name__ == "__main__":
    main()
