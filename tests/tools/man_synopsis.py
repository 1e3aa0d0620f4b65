#!/usr/bin/env python3
"""The pages' SYNOPSIS against plovikutils.h, read by the compilers.

Every declaration of every page's SYNOPSIS goes into one C file after the
header, each under a #line of its page, so that the build's compiler turns a
type, a return type, an array size, a typedef or a macro value that the page
gives otherwise into an error at the page's line; it compiles once as is and
once with the 64-bit time_t, the two arms of the header. clang's syntax tree
of the same declarations under names of their own then gives the names both
ways (every function and object of the header in exactly one SYNOPSIS, every
SYNOPSIS name in the header) and, for each, the type as written (typedef
names kept) and the parameter names, which C lets differ.
    man_synopsis.py CC CLANG INCLUDE_DIR WORK_DIR PAGES_DIR
"""
import glob
import json
import os
import shutil
import subprocess
import sys

import mdoc

TIME64 = ["-D_FILE_OFFSET_BITS=64", "-D_TIME_BITS=64"]


def compile_c(compiler, include_dir, c_file, *options):
    # C11: a page repeats the header's typedefs, which C99 forbids.
    run = subprocess.run([compiler, "-std=c11", "-fsyntax-only", "-Wall", "-Wextra", "-Wpedantic",
                          "-Werror", "-I", include_dir, *options, c_file],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        mdoc.fail([run.stderr], " ".join([os.path.basename(compiler), *options])
                  + ": a SYNOPSIS declaration conflicts with plovikutils.h")
    return run.stdout


def c_text(declarations, as_written):
    """The header, then each declaration under a #line of its page; with
    as_written, functions and objects are renamed shown_<name>, so that they
    declare something new and keep the types as the page writes them."""
    out = ['#include "plovikutils.h"']
    for page, number, kind, name, text in declarations:
        if kind == "macro":
            out += [f"#ifndef {name}", f'#line {number} "{page}"',
                    f"#error {name} is not defined by plovikutils.h", "#endif"]
        renamed = as_written and kind in ("function", "object")
        out += [f"#define {name} shown_{name}"] if renamed else []
        out += [f'#line {number} "{page}"', text]
        out += [f"#undef {name}"] if renamed else []
    return "\n".join(out) + "\n"


def parameter_names(function):
    return [p.get("name") for p in function.get("inner", []) if p["kind"] == "ParmVarDecl"]


def main(cc, clang, include_dir, work_dir, pages_dir):
    if shutil.which(clang) is None:
        mdoc.fail([f"{clang}: clang is not installed (Debian package clang)"],
                  "the SYNOPSIS check reads parameter names with clang")
    pages = sorted(glob.glob(os.path.join(pages_dir, "*.3")))
    try:
        declarations = [(page, *d) for page in pages for d in mdoc.synopsis(page)]
    except mdoc.PageError as error:
        mdoc.fail([str(error)], "cannot read a SYNOPSIS")
    os.makedirs(work_dir, exist_ok=True)
    c_file, as_written = (os.path.join(work_dir, name) for name in ("synopsis.c", "as_written.c"))
    for path, text in ((c_file, c_text(declarations, False)),
                       (as_written, c_text(declarations, True))):
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    compile_c(cc, include_dir, c_file)
    compile_c(cc, include_dir, c_file, *TIME64)
    tree = json.loads(compile_c(clang, include_dir, as_written, *TIME64, "-Xclang", "-ast-dump=json"))

    # Top-level declarations: the header's are included from the C file,
    # the pages' are in it.
    decls = [n for n in tree["inner"]
             if n["kind"] in ("FunctionDecl", "VarDecl") and not n.get("isImplicit")]
    def included_from(node):
        loc = node["loc"].get("expansionLoc", node["loc"])
        return loc.get("includedFrom", {}).get("file")
    header = {n["name"]: n for n in decls if included_from(n) == as_written}
    shown = [n for n in decls if included_from(n) is None]

    errors, seen = [], {}
    named = [d for d in declarations if d[2] in ("function", "object")]
    for page, number, kind, name, _ in named:
        where = f"{os.path.basename(page)}:{number}"
        if name in seen:
            errors.append(f"{where}: {name} is shown by {seen[name]} already")
        seen.setdefault(name, where)
        if name not in header:
            errors.append(f"{where}: {name} is not declared in plovikutils.h")
    errors += [f"{name}: declared in plovikutils.h, in no page's SYNOPSIS"
               for name in header if name not in seen]
    for (page, number, kind, name, _), node in zip(named, shown, strict=True):
        assert node["name"] == "shown_" + name, (node["name"], name)
        if name not in header:
            continue
        where = f"{os.path.basename(page)}:{number}: {name}"
        # The types as written, typedef names kept: to the compiler uint8_t
        # and unsigned char are one type, to the reader they are not.
        page_type, header_type = node["type"]["qualType"], header[name]["type"]["qualType"]
        if page_type != header_type:
            errors.append(f"{where} has the type {page_type}, in plovikutils.h {header_type}")
        page_names, header_names = parameter_names(node), parameter_names(header[name])
        if page_names != header_names:
            errors.append(f"{where} names its parameters {page_names}, "
                          f"plovikutils.h {header_names}")
    mdoc.fail(errors, f"the SYNOPSIS of the pages against plovikutils.h ({as_written}):")


if __name__ == "__main__":
    main(*sys.argv[1:])
