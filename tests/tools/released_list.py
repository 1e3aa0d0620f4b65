"""Reads tests/abi/released.list, the record of what each release shipped, for the
release checks.

A line is "release <major>.<minor>.<patch>", a version node
"[PLOVIKUTILS_<major>.<minor>]" that release shipped first, or a name of that
node with its size in bytes if it is a data object, as src/exports.list had
them then. Releases rise; a node belongs to the release above it. Blank
lines and lines starting with "#" are skipped; any other line is an error.
tools/release_record.py writes the file at a release.
"""

import re

RELEASE = re.compile(r"^release ([0-9]+)\.([0-9]+)\.([0-9]+)$")
NODE = re.compile(r"^\[(PLOVIKUTILS_[0-9]+\.[0-9]+)\]$")
ENTRY = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)(?: ([0-9]+))?$")


class RecordError(Exception):
    pass


class Record:
    """releases: every release, oldest first, as (major, minor, patch);
    release_of[node]; entries_of[node]: [(name, size or None)], in order."""

    def __init__(self):
        self.releases = []
        self.release_of = {}
        self.entries_of = {}

    @property
    def nodes(self):
        return list(self.entries_of)


def version_text(version):
    return ".".join(str(part) for part in version)


def read(path):
    record = Record()
    node = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        if line.startswith("#") or not line.strip():
            continue
        m = RELEASE.match(line)
        if m:
            version = tuple(int(part) for part in m.groups())
            if record.releases and version <= record.releases[-1]:
                raise RecordError(f"{path}:{number}: release {version_text(version)} "
                                  "follows a later or the same release")
            record.releases.append(version)
            node = None
            continue
        m = NODE.match(line)
        if m:
            if not record.releases:
                raise RecordError(f"{path}:{number}: the node {m.group(1)} comes before "
                                  "the first release")
            node = m.group(1)
            if node in record.entries_of:
                raise RecordError(f"{path}:{number}: the node {node} is recorded twice")
            record.release_of[node] = record.releases[-1]
            record.entries_of[node] = []
            continue
        m = ENTRY.match(line)
        if not m or node is None:
            raise RecordError(f'{path}:{number}: cannot read the line "{line}"')
        size = int(m.group(2)) if m.group(2) else None
        record.entries_of[node].append((m.group(1), size))
    return record
