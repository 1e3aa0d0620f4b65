#!/usr/bin/env python3
"""Where each hash's blocks start to pay, per core model: the values of
src/common/tuning.h read again.

Measures the builds the device-cost tree makes for this (tests/device_cost/tuned_builds.cmake)
with every hash's blocks from the first byte on
(-DPLOVIKUTILS_TUNE_<HASH>_BLOCKS_FROM=0) and with no blocks at all
(=0xFFFFFFFF) under the device-cost driver, and prints for each hash the crossing: the length from which the
block path is no dearer than the step path at every length the driver
measures (1 to 192 bytes, 1 KiB, 4 KiB), in instructions and in each model's
cycles. The generic build is measured on every model, each core's build
(compiled with its -mcpu) on its own.

    cmake --workflow --preset device-cost
    python3 tests/device_cost/tune_sweep.py

A tuning value is the crossing of its build: for a core, its model's crossing
in cycles (the instructions a core's build spends for them are held by its
floors); for the generic build, the highest over all models and the
instructions. With --check TUNING_H (the device-cost test
device_cost.tuning) it fails where a value of the header is more than one
block (8 bytes) from the crossing it stands for.
"""

import argparse
import os
import re
import sys
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import device_cost  # noqa: E402  (the driver's runner and its metrics)

HASHES = ["bkdr", "djb", "sdbm", "rs", "dek"]
LENGTHS = list(range(1, device_cost.SHORT_LIMIT + 1)) + [1024, 4096]
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Each build on the models it is held to, with qemu's model of its core.
BUILD_MODELS = {"generic": ["e500mc", "440", "G3"], "e500mc": ["e500mc"], "440": ["440"],
                "e300": ["G3"]}
ROWS = [f"{h}_hash:{n}" for h in HASHES for n in LENGTHS]
QEMU_CPU = {"generic": None, "e500mc": None, "440": "440epx", "e300": "e300c3"}  # as tests/device_cost/CMakeLists.txt


def measure(tree, build, sweep):
    """Per row, per measure: the build's library with its blocks always or never."""
    setup = device_cost.setup_from_build(tree)
    setup.library_path = ":".join([os.path.join(tree, "tests", "device_cost", "sweep",
                                                f"{build}-{sweep}"),
                                   os.path.join(tree, "platform"), os.path.join(tree, "bench")])
    setup.qemu_cpu = QEMU_CPU[build]
    return device_cost.measure(setup, ROWS)


def crossing(always, never, hash_name, metric):
    """The lowest length from which the blocks are no dearer than the steps."""
    start = None
    for n in LENGTHS:
        row = f"{hash_name}_hash:{n}"
        if always[row][metric] <= never[row][metric]:
            if start is None:
                start = n
        else:
            start = None
    return start


def crossings(tree):
    """{(build, model, metric): {hash: crossing or None}}."""
    with ThreadPoolExecutor(8) as pool:
        keys = [(build, sweep) for build in BUILD_MODELS for sweep in ("always", "never")]
        results = dict(zip(keys, pool.map(lambda k: measure(tree, *k), keys)))
    found = {}
    for build, models in BUILD_MODELS.items():
        always, never = results[(build, "always")], results[(build, "never")]
        for model in ["insns"] + models:
            found[(build, model)] = {h: crossing(always, never, h, model) for h in HASHES}
    return found


CORE_NAMES = {"generic": "generic", "e500mc": "e500mc", "ppc440": "440", "e300": "e300"}


def header_values(path):
    """{build: {hash: value or None for never}} as src/common/tuning.h holds them."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    fields = re.search(r"struct blocks_from \{(.*?)\};", text, re.S).group(1)
    order = re.findall(r"uint32_t (\w+);", fields)
    cores = re.search(r"enum class core \{(.*?)\};", text, re.S).group(1)
    table = re.search(r"hash_blocks_from = \{\{(.*?)\}\};", text, re.S).group(1)
    table = re.sub(r"//[^\n]*", "", table)
    rows = re.findall(r"\{([^}]*)\}", table)
    values = {}
    for core, row in zip([c.strip() for c in cores.split(",")], rows):
        cells = [c.strip() for c in row.split(",")]
        values[CORE_NAMES[core]] = {h: None if v == "never" else int(v)
                                    for h, v in zip(order, cells)}
    return values


def expected(found, build):
    """What the build's value should be: for a core, its model's crossing in
    cycles; for the generic build, the highest crossing over its models and
    its instructions (None: never)."""
    measures = ["insns"] + BUILD_MODELS[build] if build == "generic" else BUILD_MODELS[build]
    want = {}
    for h in HASHES:
        got = [found[(build, m)][h] for m in measures]
        want[h] = None if None in got else max(got)
    return want


def check(found, values):
    """Each value within one block (8 bytes) of the crossing it was read from."""
    failures = []
    for build in BUILD_MODELS:
        want = expected(found, build)
        for h in HASHES:
            have, should = values[build][h], want[h]
            if (have is None) != (should is None) or (
                    have is not None and abs(have - should) > 8):
                failures.append(f"{build}: {h} blocks from {have or 'never'}, the sweep's "
                                f"crossing is {should or 'never'}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tree", default=os.path.join(SOURCE, "build", "device-cost"),
                        help="the device-cost build")
    parser.add_argument("--check", metavar="TUNING_H",
                        help="fail where a value of this tuning header is more than one block "
                        "from its crossing")
    args = parser.parse_args()
    found = crossings(args.tree)
    print("Length from which the blocks are no dearer than the steps:\n")
    print("| Build | Measure | " + " | ".join(h.upper() for h in HASHES) + " |")
    print("|---|---|" + "---|" * len(HASHES))
    for (build, model), by_hash in found.items():
        what = "instructions" if model == "insns" else f"{model} cycles"
        cells = ["never" if by_hash[h] is None else f"{by_hash[h]} B" for h in HASHES]
        print(f"| {build} | {what} | " + " | ".join(cells) + " |")
    if args.check:
        failures = check(found, header_values(args.check))
        for failure in failures:
            print(failure)
        if failures:
            return 1
        print(f"every value of {args.check} within one block of its crossing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
