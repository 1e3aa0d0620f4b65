"""The binutils' views of an ELF file, read once for every interface check.

Each reader runs one tool on one file and gives its table as tuples. The
tools are the build's own (CMAKE_NM, CMAKE_READELF, CMAKE_OBJDUMP): GNU's,
a cross target's, or LLVM's in a clang build; the patterns accept the
output of each.
"""

import re
import subprocess
import sys
from collections import namedtuple


class CheckError(Exception):
    """A tool failed or printed what the reader does not understand."""


def tool_output(command):
    try:
        result = subprocess.run(command, capture_output=True, text=True)
    except OSError as e:
        raise CheckError(f"{command[0]} cannot be run: {e}") from e
    if result.returncode != 0:
        raise CheckError(f"{' '.join(command)} failed ({result.returncode}): {result.stderr}")
    return result.stdout


# nm --format=posix: "name[@[@]node] type [value [size]]", value and size in
# hexadecimal; an undefined symbol has neither, an absolute one no size in
# GNU nm and size 0 in llvm-nm.
NmSymbol = namedtuple("NmSymbol", "name version type size")
_NM_LINE = re.compile(r"^([^ @]+)(@[^ ]*)? ([A-Za-z]) ?([0-9a-fA-F]*) ?([0-9a-fA-F]*)")


def nm_symbols(nm, path, *options):
    symbols = []
    for line in tool_output([nm, "--format=posix", *options, path]).splitlines():
        if not line:
            continue
        m = _NM_LINE.match(line)
        if not m:
            raise CheckError(f'cannot read the nm line "{line}" of {path}')
        size = int(m.group(5), 16) if m.group(5) else 0
        symbols.append(NmSymbol(m.group(1), m.group(2) or "", m.group(3), size))
    return symbols


# readelf --dynamic: "0x...01 (NEEDED)  Shared library: [libc.so.6]".
Dynamic = namedtuple("Dynamic", "needed soname runpath textrel")
_DYNAMIC_LINE = re.compile(r"^\s*0x[0-9a-fA-F]+\s+\(([A-Z0-9_]+)\)\s+(.*)$")


def dynamic_section(readelf, path, library=True):
    """library=False for a program, which has no SONAME."""
    needed, soname, runpath, textrel = [], None, None, []
    for line in tool_output([readelf, "--dynamic", "--wide", path]).splitlines():
        if "TEXTREL" in line:
            textrel.append(line.strip())
        m = _DYNAMIC_LINE.match(line)
        if not m:
            continue
        tag, value = m.groups()
        bracketed = re.search(r"\[([^]]*)\]", value)
        bracketed = bracketed.group(1) if bracketed else None
        if tag == "NEEDED":
            needed.append(bracketed)
        elif tag == "SONAME":
            soname = bracketed
        elif tag in ("RUNPATH", "RPATH") and runpath is None:
            runpath = bracketed
    if soname is None and library:
        raise CheckError(f"{readelf} finds no SONAME in the dynamic section of {path}")
    return Dynamic(needed, soname, runpath, textrel)


# readelf --dyn-syms: "Num: Value Size Type Bind Vis Ndx Name".
DynSymbol = namedtuple("DynSymbol", "symbol type bind section")
_DYNSYM_LINE = re.compile(
    r"^ *[0-9]+: [0-9a-fA-F]+ +[0-9a-fx]+ ([A-Z_]+) +([A-Z]+) +[A-Z]+ +([A-Z]+|[0-9]+) (.+)$")


def dynamic_symbols(readelf, path):
    symbols = []
    for line in tool_output([readelf, "-W", "--dyn-syms", path]).splitlines():
        m = _DYNSYM_LINE.match(line)
        if m:
            symbols.append(DynSymbol(m.group(4), m.group(1), m.group(2), m.group(3)))
    return symbols


def split_version(symbol):
    """"name@@node" -> ("name", "@@node"); None when it is not a plain name."""
    m = re.match(r"^([A-Za-z_][A-Za-z0-9_.]*)(@@?[^ ]+)?$", symbol)
    return (m.group(1), m.group(2) or "") if m else None


def version_definitions(readelf, path):
    """The version nodes a library defines, in order, with their parents:
    "Flags: BASE ... Name: <soname>" is the file's own entry and left out."""
    nodes = []
    in_definitions = False
    for line in tool_output([readelf, "-W", "--version-info", path]).splitlines():
        if line.startswith("Version definition section"):
            in_definitions = True
        elif re.match(r"^Version (needs|symbols) section", line):
            in_definitions = False
        elif in_definitions:
            m = re.search(r"Flags: ([^ ]+) .*Name: ([^ ]+)$", line)
            if m and m.group(1) != "BASE":
                nodes.append((m.group(2), []))
            m = re.search(r"Parent [0-9]+: ([^ ]+)$", line)
            if m and nodes:
                nodes[-1][1].append(m.group(1))
    return nodes


def version_needs(readelf, path):
    """The version nodes a file asks of each library it needs, as
    {file: [node, ...]}: "000000: Version: 1  File: libc.so.6  Cnt: 2" and
    "0x0010:   Name: GLIBC_2.4  Flags: none  Version: 3" under it."""
    needs = {}
    in_needs = False
    current = None
    for line in tool_output([readelf, "-W", "--version-info", path]).splitlines():
        if line.startswith("Version needs section"):
            in_needs = True
        elif re.match(r"^Version (definition|symbols) section", line):
            in_needs = False
        elif in_needs:
            m = re.search(r"File: ([^ ]+)", line)
            if m:
                current = needs.setdefault(m.group(1), [])
                continue
            m = re.search(r"Name: ([^ ]+)", line)
            if m and current is not None:
                current.append(m.group(1))
    return needs


def section_names(readelf, path):
    """'  [ 6] .init_array  INIT_ARRAY ...' -> '.init_array'."""
    text = tool_output([readelf, "--section-headers", "--wide", path])
    names = re.findall(r"^ *\[ *[0-9]+\] +([^ ]+)", text, re.MULTILINE)
    if ".text" not in text:
        raise CheckError(f"{readelf} shows no sections of {path}")
    return names


def objdump_imports(objdump, path):
    """The undefined dynamic symbols, as (name, line):
    "00000000      DF *UND*  00000000 (GLIBC_2.4) snprintf"."""
    imports = []
    for line in tool_output([objdump, "-T", path]).splitlines():
        if "*UND*" not in line:
            continue
        m = re.search(r"[ \t]([A-Za-z_][A-Za-z0-9_]*)(@[^ \t]*)?[ \t]*$", line)
        if not m:
            raise CheckError(f'cannot read the objdump line "{line}"')
        imports.append((m.group(1), line.strip()))
    return imports


def finish(title, errors, summary=None):
    """Prints the summary, and the errors under the title; fails on any."""
    if summary:
        print(summary)
    if errors:
        print(title + "\n  " + "\n  ".join(errors), file=sys.stderr)
        sys.exit(1)


def guarded(main):
    """Runs a check's main; a tool that fails or an unreadable input fails it."""
    try:
        main()
    except CheckError as e:
        print(e, file=sys.stderr)
        sys.exit(1)
