#!/usr/bin/env python3
"""The test abi.baseline: the library and the public types as built now
against the committed baselines.
  abi_check.py --cmake <cmake> --abidw <abidw> --abidiff <abidiff>
      --source-dir <sources> --binary-dir <scratch> --baseline <arch>.abi
      --types-baseline <arch>-types.abi [--toolchain-file=<file>] [--c-compiler=<cc>]
      [--cxx-compiler=<c++>] [--generator=<generator>] [--make-program=<program>]
abidiff's exit status is a bit field: 1 error, 2 usage error, 4 the ABI
changed, 8 the change is incompatible. Any set bit fails: a changed return
type or a smaller object sets only the change bit, and an added name fails
too until the baselines are regenerated (CONTRIBUTING.md, "Changing the
interface")."""

import argparse
import subprocess
import sys

import abi_dump

BITS = ((1, "an error"), (2, "a usage error"), (4, "an ABI change"),
        (8, "an incompatible ABI change"))


def main():
    parser = argparse.ArgumentParser()
    for option in ("cmake", "abidw", "abidiff", "source-dir", "binary-dir", "baseline",
                   "types-baseline"):
        parser.add_argument(f"--{option}", required=True)
    for option in ("toolchain-file", "c-compiler", "cxx-compiler", "generator", "make-program"):
        parser.add_argument(f"--{option}", default="")
    a = parser.parse_args()

    fresh = f"{a.binary_dir}/plovikutils.abi"
    fresh_types = f"{a.binary_dir}/plovikutils-types.abi"
    abi_dump.dump(a.cmake, a.abidw, a.source_dir, a.binary_dir, fresh, fresh_types,
                  a.toolchain_file, a.c_compiler, a.cxx_compiler, a.generator, a.make_program)

    failures = []
    for baseline, built in ((a.baseline, fresh), (a.types_baseline, fresh_types)):
        # No suppression file of the machine may hide a change.
        status = subprocess.run([a.abidiff, "--no-default-suppression", baseline, built]).returncode
        if status < 0:
            sys.exit(f"{a.abidiff} did not run: signal {-status}")
        if status:
            meaning = ", ".join(text for bit, text in BITS if status & bit)
            failures.append(f"abidiff {baseline} {built} exited with {status} ({meaning}).")
    if failures:
        sys.exit("\n".join(failures) + "\nIf the change is deliberate and allowed "
                 "(CONTRIBUTING.md, section \"Changing the interface\"), regenerate the "
                 "baselines with: python3 tools/abi_update.py (a node that a release "
                 "shipped keeps its names: tests/abi/released.list records them)")


if __name__ == "__main__":
    main()
