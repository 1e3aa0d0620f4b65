#!/usr/bin/env python3
"""One version everywhere: the release that project(... VERSION ...) names
is the top entry of debian/changelog, its major number is the SONAME's and
the Debian library package's, and every text of the documents that means the
current version says it.

In README files, CONTRIBUTING.md and the manual pages, a version of this
library is read by what stands around it:
- a current form (the library's file name, a Debian file name, the Yocto
  recipe's name, Buildroot's and OpenWrt's version lines) must give the
  current version;
- a line of the symbols file, quoted (name@node version), must be one the
  symbols file has, unless it shows a release not recorded yet (an example
  of a line to add);
- a mention of an earlier release ("release 1.0.0", "came with 1.1.0", ...)
  must name a release of tests/abi/released.list or the current one;
- another program's version ("musl 1.2.0") is not this library's;
- any other mention of one of this library's versions is an error, since
  the check cannot tell whether it means the current one.
Versions that are not this library's (1.0.35 of uClibc-ng) are left alone.
  release_versions.py --source-dir <sources> [--project-version <version>]
      [--readelf <readelf> --library <libplovikutils.so>]
Without --project-version it is read from CMakeLists.txt (for .ci/check-debs)."""

import argparse
import os
import re
import subprocess
import sys

import released_list

V = r"([0-9]+\.[0-9]+\.[0-9]+)(?![0-9]|\.[0-9])"
CURRENT = (
    (re.compile(r"libplovikutils\.so\." + V), "the library's file name"),
    (re.compile(r"libplovikutils_" + V + "_"), "a Debian package's file name"),
    (re.compile(r"plovikutils_" + V + r"\.bb"), "the Yocto recipe's name"),
    (re.compile(r"PLOVIKUTILS_VERSION = " + V), "the Buildroot package's version"),
    (re.compile(r"PKG_VERSION:=" + V), "the OpenWrt package's version"),
    (re.compile(r"libplovikutils \(" + V + r"\)"), "a changelog entry"),
)
SYMBOLS_LINE = re.compile(r"([A-Za-z_][A-Za-z0-9_.]*@PLOVIKUTILS_[0-9]+\.[0-9]+) " + V)
# The words and the version may stand on two lines.
HISTORY = re.compile(r"(?:\b[Rr]eleases?|\bcame\s+with|\badded\s+in|\bnames\s+of|\bsince|"
                     r"\bbefore|\band|\bfor|\blibplovikutils)\s+" + V)
FOREIGN = re.compile(r"(?:\bmusl|\bglibc|\buClibc-ng|\bqemu|\bLLVM|\.Li)\s+" + V)
ANY = re.compile(r"(?<![0-9.])" + V)
HOW_FORMS = ('write it as one of the current forms (libplovikutils.so.<version>, '
             'libplovikutils_<version>_*.changes, plovikutils_<version>.bb, '
             '"PLOVIKUTILS_VERSION = <version>", "PKG_VERSION:=<version>") or as an earlier '
             'release ("release 1.0.0", "came with 1.1.0"); tests/tools/release_versions.py '
             'says which words mark which')


def parse(text):
    return tuple(int(part) for part in text.split("."))


def project_version(source_dir):
    with open(os.path.join(source_dir, "CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"project\(\s*plovikutils\s+VERSION\s+([0-9.]+)", f.read())
    if not m:
        sys.exit("CMakeLists.txt: no project(plovikutils VERSION <version>)")
    return m.group(1)


def documents(source_dir):
    for folder, subfolders, files in os.walk(source_dir):
        # Build folders and the git folder are no documents of the tree.
        subfolders[:] = sorted(s for s in subfolders
                               if not s.startswith(".") and s != "build")
        for name in sorted(files):
            if name.endswith(".md") or (os.path.basename(folder) == "man"
                                        and re.fullmatch(r".*\.[0-9]", name)):
                yield os.path.join(folder, name)


def check_documents(source_dir, version, record, symbols_lines):
    current = parse(version)
    ours = set(record.releases) | {current}
    shipped = record.releases[-1] if record.releases else (0, 0, 0)
    failures = []
    for path in documents(source_dir):
        shown = os.path.relpath(path, source_dir)
        with open(path, encoding="utf-8") as f:
            text = f.read()

        def where(offset):
            return f"{shown}:{text.count(chr(10), 0, offset) + 1}"

        claimed = set()
        for form, what in CURRENT:
            for m in form.finditer(text):
                claimed.add(m.start(1))
                if m.group(1) != version:
                    failures.append(f"{where(m.start(1))}: {what} gives {m.group(1)}, but the "
                                    f"version is {version}: write {version} there.")
        for m in SYMBOLS_LINE.finditer(text):
            claimed.add(m.start(2))
            quoted = f"{m.group(1)} {m.group(2)}"
            # A line of a release still to come is an example of the form.
            if parse(m.group(2)) <= shipped and quoted not in symbols_lines:
                failures.append(f'{where(m.start(2))}: "{quoted}" is no line of '
                                "debian/libplovikutils1.symbols: quote it as the file has it.")
        for m in HISTORY.finditer(text):
            if m.start(1) in claimed:
                continue
            claimed.add(m.start(1))
            if parse(m.group(1)) > current:
                failures.append(f"{where(m.start(1))}: {m.group(1)} is later than the "
                                f"version, {version}.")
        for m in FOREIGN.finditer(text):
            claimed.add(m.start(1))
        for m in ANY.finditer(text):
            if m.start(1) not in claimed and parse(m.group(1)) in ours:
                failures.append(f"{where(m.start(1))}: cannot tell whether {m.group(1)} means "
                                f"the current version ({version}): {HOW_FORMS}.")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--project-version", default="")
    parser.add_argument("--readelf", default="")
    parser.add_argument("--library", default="")
    a = parser.parse_args()
    source_dir = a.source_dir
    version = a.project_version or project_version(source_dir)
    major = version.split(".")[0]
    failures = []

    with open(os.path.join(source_dir, "debian", "changelog"), encoding="utf-8") as f:
        top = f.readline()
    m = re.match(r"^libplovikutils \((?:[0-9]+:)?([^)-]+)(?:-[^)]*)?\)", top)
    if not m:
        failures.append(f'debian/changelog: cannot read the top line "{top.rstrip()}".')
    elif m.group(1) != version:
        failures.append(f"debian/changelog's top entry is {m.group(1)}, project(... VERSION ...) "
                        f"is {version}: add an entry for {version} at the top of "
                        f"debian/changelog (dch -v {version} of devscripts writes one), or set "
                        "the version in CMakeLists.txt.")

    if a.library:
        dynamic = subprocess.run([a.readelf, "-d", "--wide", a.library], check=True,
                                 capture_output=True, text=True).stdout
        soname = re.search(r"\(SONAME\)\s+Library soname: \[([^]]+)\]", dynamic)
        if not soname or soname.group(1) != f"libplovikutils.so.{major}":
            failures.append(f"{a.library}: SONAME {soname.group(1) if soname else 'none'}, but "
                            f"the major version is {major}: the SONAME is "
                            f"libplovikutils.so.<major> (SOVERSION in src/CMakeLists.txt).")

    symbols_path = os.path.join(source_dir, "debian", f"libplovikutils{major}.symbols")
    symbols_lines = set()
    if not os.path.exists(symbols_path):
        failures.append(f"no {os.path.relpath(symbols_path, source_dir)}: the library's "
                        f"package of major version {major} is libplovikutils{major}; rename "
                        "its files in debian/ and its package in debian/control.")
    else:
        with open(symbols_path, encoding="utf-8") as f:
            symbols = f.read().splitlines()
        symbols_lines = {line.strip() for line in symbols}
        want = f"libplovikutils.so.{major} libplovikutils{major} "
        if not symbols[0].startswith(want):
            failures.append(f'{os.path.relpath(symbols_path, source_dir)}: the first line is '
                            f'"{symbols[0]}", not "{want}#MINVER#".')
    with open(os.path.join(source_dir, "debian", "control"), encoding="utf-8") as f:
        packages = re.findall(r"^Package: (libplovikutils[0-9]+)$", f.read(), re.M)
    if packages != [f"libplovikutils{major}"]:
        failures.append(f"debian/control names the library's package {packages}, not "
                        f"libplovikutils{major}.")

    try:
        record = released_list.read(os.path.join(source_dir, "tests", "abi", "released.list"))
    except released_list.RecordError as e:
        sys.exit(str(e))
    if record.releases and parse(version) < record.releases[-1]:
        failures.append(f"tests/abi/released.list records release "
                        f"{released_list.version_text(record.releases[-1])}, later than "
                        f"project(... VERSION {version}).")
    failures += check_documents(source_dir, version, record, symbols_lines)

    if failures:
        sys.exit("The version texts differ from project(... VERSION ...) in CMakeLists.txt:\n  "
                 + "\n  ".join(failures))


if __name__ == "__main__":
    main()
