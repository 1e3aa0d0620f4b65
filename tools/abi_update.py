#!/usr/bin/env python3
"""Regenerates the committed ABI baselines, tests/abi/<target>.abi (the library)
and tests/abi/<target>-types.abi (every public type), for the host (x86-64, gcc)
and for the device (32-bit PowerPC, Debian's cross gcc), each from a fresh
build of the library under build/abi-update/. Only for a deliberate
interface change: CONTRIBUTING.md, "Changing the interface".
  python3 tools/abi_update.py [x86_64] [ppc32]   (both by default)
Needs abigail-tools, cmake, gcc/g++ and g++-powerpc-linux-gnu."""

import argparse
import os
import platform
import shutil
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The readers and the dump are the checks' own: they stay beside them, in
# tests/tools, so that the tool and the test read and write alike.
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "tools"))
import abi_dump  # noqa: E402 (after the path it is found on)


def tool(name):
    path = shutil.which(name)
    if not path:
        sys.exit(f"{name} not found (the README lists the packages for the ABI baselines)")
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("targets", nargs="*", metavar="x86_64|ppc32")
    targets = parser.parse_args().targets or ["x86_64", "ppc32"]
    for target in targets:
        if target not in ("x86_64", "ppc32"):
            parser.error(f"unknown ABI target {target} (x86_64 or ppc32)")
    cmake, abidw = tool("cmake"), tool("abidw")
    for target in targets:
        options = {}
        if target == "x86_64":
            # The host's own gcc, as the test workflow builds with it.
            if platform.machine() != "x86_64":
                sys.exit(f"the x86_64 baseline must be made on an x86-64 host, "
                         f"not {platform.machine()}")
            options = {"c_compiler": tool("gcc"), "cxx_compiler": tool("g++")}
        else:
            options = {"toolchain_file": f"{SOURCE_DIR}/cmake/powerpc-linux-gnu.cmake"}
        print(f"tests/abi/{target}.abi, tests/abi/{target}-types.abi")
        abi_dump.dump(cmake, abidw, SOURCE_DIR, f"{SOURCE_DIR}/build/abi-update/{target}",
                      f"{SOURCE_DIR}/tests/abi/{target}.abi",
                      f"{SOURCE_DIR}/tests/abi/{target}-types.abi",
                      **options)


if __name__ == "__main__":
    main()
