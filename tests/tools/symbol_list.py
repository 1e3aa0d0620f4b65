"""Reads src/exports.list, the names the library exports, for the checks.

The build reads the same file with plovikutils_read_exports in
src/exports_list.cmake to write the linker's version script; both keep to
the rules below, and a file that breaks them stops both.

A line is a version node "[PLOVIKUTILS_<major>.<minor>]", or a name with the
size in bytes of a data object (none for a function). Nodes rise with the
release that brought their names, and none is empty. Only blank lines and
lines starting with "#" are skipped: any other line, an indented name
included, is an error, since a skipped name would be neither exported nor
checked.
"""

import re

NODE = re.compile(r"^\[(PLOVIKUTILS_([0-9]+)\.([0-9]+))\][ \t]*$")
ENTRY = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)[ \t]*([0-9]*)[ \t]*$")


class ListError(Exception):
    pass


class ExportList:
    """names: every name in the list's order; nodes: oldest first;
    node_of[name]; size_of[name] (None for a function); names_of[node]."""

    def __init__(self):
        self.names = []
        self.nodes = []
        self.node_of = {}
        self.size_of = {}
        self.names_of = {}

    def names_until(self, last_node):
        """The names of the nodes up to and including last_node (all if None)."""
        names = []
        for node in self.nodes:
            names += self.names_of[node]
            if node == last_node:
                break
        return names

    def nodes_until(self, last_node):
        if last_node is None:
            return list(self.nodes)
        return self.nodes[: self.nodes.index(last_node) + 1]


def read(path):
    exports = ExportList()
    node = None
    version = None
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    for line in lines:
        if line.startswith("#") or not line.strip():
            continue
        if ";" in line:
            # The build's reader would split the line into list items.
            raise ListError(f'{path}: the line "{line}" holds ";": write one name to a line')
        m = NODE.match(line)
        if m:
            if node and not exports.names_of[node]:
                raise ListError(f"{path}: the node {node} has no names")
            node = m.group(1)
            new_version = (int(m.group(2)), int(m.group(3)))
            if version and new_version <= version:
                raise ListError(
                    f"{path}: the node {node} follows a node of a later or the same release")
            version = new_version
            exports.nodes.append(node)
            exports.names_of[node] = []
            continue
        m = ENTRY.match(line)
        if not m:
            raise ListError(f'{path}: cannot read the line "{line}": a line is a node '
                            '[PLOVIKUTILS_<major>.<minor>] or a name with its size if it is '
                            'an object, from the first column, or a comment starting with #')
        name = m.group(1)
        if not node:
            raise ListError(f"{path}: {name} comes before the first version node")
        if name in exports.node_of:
            raise ListError(f"{path}: {name} is listed twice")
        exports.names.append(name)
        exports.names_of[node].append(name)
        exports.node_of[name] = node
        exports.size_of[name] = int(m.group(2)) if m.group(2) else None
    if not node:
        raise ListError(f"{path}: no version node")
    if not exports.names_of[node]:
        raise ListError(f"{path}: the node {node} has no names")
    return exports
