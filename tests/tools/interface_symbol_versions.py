#!/usr/bin/env python3
"""The version nodes of a library's dynamic symbols against the export list.
  interface_symbol_versions.py --readelf <readelf> --library <so>
      --exports <exports.list> [--until <node>] [--unversioned]
- the library defines the list's nodes, oldest first, each after the first
  inheriting from the one before it, and no other;
- every listed name is defined once, as the default version of exactly its
  node (name@@node), never in a second node or as a hidden version;
- no other name is defined beside the nodes' own marker symbols.
--until names the newest node the library is meant to have, --unversioned
that it has none at all, as the stand-ins of the earlier releases that the
loading tests build: the names of later nodes must then be absent."""

import argparse

import elfsyms
import symbol_list


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--exports", required=True)
    parser.add_argument("--until")
    parser.add_argument("--unversioned", action="store_true")
    args = parser.parse_args()
    listed = symbol_list.read(args.exports)
    if args.until and args.until not in listed.nodes:
        raise elfsyms.CheckError(f"{args.exports} has no version node {args.until}")
    nodes = [] if args.unversioned else listed.nodes_until(args.until)
    names = listed.names_until(args.until)

    errors = []
    defined = elfsyms.version_definitions(args.readelf, args.library)
    defined_nodes = [node for node, _ in defined]
    if defined_nodes != nodes:
        errors.append(f"defines the version nodes [{', '.join(defined_nodes)}], "
                      f"not [{', '.join(nodes)}]")
    parents = dict(defined)
    previous = []
    for node in nodes:
        if node in parents and parents[node] != previous:
            errors.append(f"the node {node} inherits from [{', '.join(parents[node])}], "
                          f"not [{', '.join(previous)}]")
        previous = [node]

    seen = []
    for symbol in elfsyms.dynamic_symbols(args.readelf, args.library):
        # Imports, and the section symbols some targets' linkers add (.init on
        # 32-bit PowerPC), which bind nothing outside the library.
        if symbol.section == "UND" or symbol.bind == "LOCAL":
            continue
        split = elfsyms.split_version(symbol.symbol)
        if split is None:
            errors.append(f'cannot read the symbol "{symbol.symbol}"')
            continue
        name, version = split
        # The linker's marker of a node: an absolute symbol of the node's name,
        # in that node (binutils' readelf leaves the version out, LLVM's shows
        # it). Which nodes there are is checked above.
        if symbol.section == "ABS" and name in listed.nodes and version in ("", "@@" + name):
            continue
        if name not in names:
            if name in listed.node_of:
                errors.append(f"{symbol.symbol}: a name of the later node "
                              f"{listed.node_of[name]} is exported")
            else:
                errors.append(f"{symbol.symbol}: not in the export list")
            continue
        if name in seen:
            errors.append(f"{symbol.symbol}: {name} is defined more than once")
        seen.append(name)
        want = "" if args.unversioned else "@@" + listed.node_of[name]
        if version != want:
            errors.append(f"{symbol.symbol}: wanted {name}{want}")
    errors += [f"{name} ({listed.node_of[name]}) is not defined"
               for name in names if name not in seen]

    elfsyms.finish(f"{args.library}:", errors,
                   f"{len(seen)} names in {len(nodes)} version nodes")


if __name__ == "__main__":
    elfsyms.guarded(main)
