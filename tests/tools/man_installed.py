#!/usr/bin/env python3
"""Installs the Development component into a fresh prefix and checks that
every page of man/ lands in man3 as it is, and that every exported name
(functions and objects alike) has a page there of its own name, a link to
the page whose NAME section lists it: `man 3 <name>` finds it.
    man_installed.py CMAKE BUILD_DIR WORK_DIR MANDIR PAGES_DIR EXPORTS_LIST
"""
import filecmp
import glob
import os
import shutil
import subprocess
import sys

import mdoc
import symbol_list


def main(cmake, build_dir, work_dir, mandir, pages_dir, exports_list):
    prefix = os.path.join(work_dir, "prefix")
    shutil.rmtree(work_dir, ignore_errors=True)
    install = subprocess.run([cmake, "--install", build_dir, "--component", "Development",
                              "--prefix", prefix], capture_output=True, text=True, check=False)
    if install.returncode != 0:
        mdoc.fail([install.stdout + install.stderr],
                  f"cmake --install --component Development failed ({install.returncode}):")
    man3 = os.path.join(prefix, mandir, "man3")

    errors = []
    for page in sorted(glob.glob(os.path.join(pages_dir, "*.3"))):
        installed = os.path.join(man3, os.path.basename(page))
        if os.path.islink(installed) or not os.path.isfile(installed):
            errors.append(f"{installed} is not installed as a file")
        elif not filecmp.cmp(page, installed, shallow=False):
            errors.append(f"{installed} differs from {page}")

    for name in symbol_list.read(exports_list).names:
        entry = os.path.join(man3, name + ".3")
        if not os.path.exists(entry):
            errors.append(f"{name} is exported but has no page or link {entry}")
        elif name not in mdoc.names(os.path.realpath(entry)):
            errors.append(f"{entry} leads to {os.path.realpath(entry)}, "
                          f"whose NAME does not list {name}")
    mdoc.fail(errors, f"manual pages installed in {prefix}:")


if __name__ == "__main__":
    main(*sys.argv[1:])
