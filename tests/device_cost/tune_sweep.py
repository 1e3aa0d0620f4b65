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

A core's tuning value is its build's crossing in its model's cycles (the
instructions a core's build spends for them are held by its floors).

The generic value answers another question: from which length on may the
blocks start so that the hash is no dearer than its plain loop (the
baseline's byte loop in a shared object) at every measured length, in
instructions and in the cycles of each of the three models (within 1%, the
models' rounding), and keeps its 1 KiB instruction floor of
tests/device_cost/device_cost.floors? Of the lengths that pass, the lowest, which gives
the cores the most of their blocks. At a length where neither path reaches
the loop, the cheaper of the two passes (no threshold makes it better). A
build with the blocks from T costs, at each length, the always build's
figure from T on and the never build's below it: the one compare the
threshold adds is left out, the build's own floors hold the real figure.

With --check TUNING_H (the device-cost test device_cost.tuning) it fails
where a core's value is more than one block (8 bytes) from its crossing, or
where the generic value does not pass or is more than one block above the
lowest that does.
"""

import argparse
import os
import re
import sys
from fractions import Fraction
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
LOOP_ROWS = [f"{h}_loop:{n}" for h in HASHES for n in LENGTHS]
# The generic goal: loop over ours at least this, per measure (the models'
# cycles within their rounding).
GOAL = {"insns": 1, "e500mc": Fraction(99, 100), "440": Fraction(99, 100), "G3": Fraction(99, 100)}
FLOORS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "device_cost.floors")
# Blocks from each of these on, the lowest of each class the driver's lengths
# tell apart (the last: never).
THRESHOLDS = list(range(1, device_cost.SHORT_LIMIT + 2)) + [1025, 4097]
QEMU_CPU = {"generic": None, "e500mc": "e500mc", "440": "440epx", "e300": "e300c3"}  # as tests/device_cost/CMakeLists.txt


def measure(tree, build, sweep):
    """Per row, per measure: the build's library with its blocks always or
    never (with the loops beside the generic build's never)."""
    setup = device_cost.setup_from_build(tree)
    setup.library_path = ":".join([os.path.join(tree, "tests", "device_cost", "sweep",
                                                f"{build}-{sweep}"),
                                   os.path.join(tree, "platform"), os.path.join(tree, "bench")])
    setup.qemu_cpu = QEMU_CPU[build]
    # A core's build plays its own model alone (the e500mc's isel is no
    # instruction of the others).
    setup.models = BUILD_MODELS[build]
    rows = ROWS + LOOP_ROWS if (build, sweep) == ("generic", "never") else ROWS
    return device_cost.measure(setup, rows)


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


def kilobyte_floors(path):
    """{hash: the 1 KiB instruction floor against its loop}."""
    floors = {}
    for row, baseline, metric, floor in device_cost.read_floors(path):
        name, _, length = row.partition(":")
        if metric == "insns" and length == "1024" and baseline == name.replace("_hash", "_loop") + ":1024":
            floors[name] = max(floor, floors.get(name, floor))
    return floors


def holds_instructions(always, never, loops, floors, hash_name, threshold):
    """Whether, with the blocks from threshold on, the path that runs at every
    length reaches the loop in instructions (at 1 KiB the hash's floor) or is
    no dearer there than the other path."""
    for n in LENGTHS:
        row, loop = f"{hash_name}_hash:{n}", loops[f"{hash_name}_loop:{n}"]["insns"]
        ours, other = (always, never) if n >= threshold else (never, always)
        goal = GOAL["insns"]
        if n == 1024:
            goal = max(goal, floors.get(f"{hash_name}_hash", goal))
        if loop < goal * ours[row]["insns"] and ours[row]["insns"] > other[row]["insns"]:
            return False
    return True


def cycle_shortfalls(always, never, loops, hash_name, threshold):
    """Per length, the worst model's loop over ours as a share of its goal
    (1 where every model reaches it), lowest first."""
    shares = []
    for n in LENGTHS:
        row, loop = f"{hash_name}_hash:{n}", loops[f"{hash_name}_loop:{n}"]
        ours = always if n >= threshold else never
        shares.append(min(min(loop[m] / (GOAL[m] * ours[row][m]), 1) for m in device_cost.MODELS))
    return sorted(shares)


def generic_threshold(always, never, loops, floors, hash_name):
    """The generic value by the rule at the top: of the thresholds that hold
    the instructions, the lowest whose shortfalls are the least (compared
    worst first, so a length no threshold can help decides nothing); where
    one reaches every goal, that is the lowest that does. None: no threshold
    holds the instructions."""
    best, best_shares = None, None
    for threshold in THRESHOLDS:
        if not holds_instructions(always, never, loops, floors, hash_name, threshold):
            continue
        shares = cycle_shortfalls(always, never, loops, hash_name, threshold)
        if best_shares is None or shares > best_shares:
            best, best_shares = threshold, shares
    return best, best_shares


def crossings(tree):
    """{(build, model): {hash: crossing or None}}, {hash: (generic value,
    its shortfalls)}, and the judge of any generic value."""
    with ThreadPoolExecutor(8) as pool:
        keys = [(build, sweep) for build in BUILD_MODELS for sweep in ("always", "never")]
        results = dict(zip(keys, pool.map(lambda k: measure(tree, *k), keys)))
    found = {}
    for build, models in BUILD_MODELS.items():
        always, never = results[(build, "always")], results[(build, "never")]
        for model in ["insns"] + models:
            found[(build, model)] = {h: crossing(always, never, h, model) for h in HASHES}
    always, never = results[("generic", "always")], results[("generic", "never")]
    floors = kilobyte_floors(FLOORS)
    generic = {h: generic_threshold(always, never, never, floors, h) for h in HASHES}

    def judge(hash_name, threshold):
        """Whether it holds the instructions, and its shortfalls."""
        return (holds_instructions(always, never, never, floors, hash_name, threshold),
                cycle_shortfalls(always, never, never, hash_name, threshold))

    return found, generic, judge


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


def core_expected(found, build):
    """A core's value: its model's crossing in cycles (None: never)."""
    (model,) = BUILD_MODELS[build]
    return found[(build, model)]


def threshold_text(t):
    return "never" if t is None or t >= THRESHOLDS[-1] else f"{t} B"


def check(found, generic, values, judge):
    """Each core's value within one block (8 bytes) of its crossing; each
    generic value holding the instructions, within one block of the sweep's
    and, where the sweep's reaches every model's goal, reaching it too."""
    failures = []
    for build in BUILD_MODELS:
        if build == "generic":
            continue
        want = core_expected(found, build)
        for h in HASHES:
            have, should = values[build][h], want[h]
            if (have is None) != (should is None) or (
                    have is not None and abs(have - should) > 8):
                failures.append(f"{build}: {h} blocks from {have or 'never'}, the sweep's "
                                f"crossing is {should or 'never'}")
    for h in HASHES:
        have = values["generic"][h]
        threshold = THRESHOLDS[-1] if have is None else have
        chosen, chosen_shares = generic[h]
        holds, shares = judge(h, threshold)
        if chosen is None:
            failures.append(f"generic: {h}: no threshold keeps its instructions")
        elif not holds:
            failures.append(f"generic: {h} blocks from {threshold_text(have)} are dearer than "
                            f"its loop in instructions; the sweep's value is "
                            f"{threshold_text(chosen)}")
        elif abs(threshold - chosen) > 8 and not (have is None and chosen == THRESHOLDS[-1]):
            failures.append(f"generic: {h} blocks from {threshold_text(have)}, the sweep's "
                            f"value is {threshold_text(chosen)}")
        elif chosen_shares[0] >= 1 and shares[0] < 1:
            failures.append(f"generic: {h} blocks from {threshold_text(have)} are dearer than "
                            f"its loop on a model, at {threshold_text(chosen)} none is")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tree", default=os.path.join(SOURCE, "build", "device-cost"),
                        help="the device-cost build")
    parser.add_argument("--check", metavar="TUNING_H",
                        help="fail where a value of this tuning header is more than one block "
                        "from its crossing")
    args = parser.parse_args()
    found, generic, judge = crossings(args.tree)
    print("Length from which the blocks are no dearer than the steps:\n")
    print("| Build | Measure | " + " | ".join(h.upper() for h in HASHES) + " |")
    print("|---|---|" + "---|" * len(HASHES))
    for (build, model), by_hash in found.items():
        what = "instructions" if model == "insns" else f"{model} cycles"
        cells = ["never" if by_hash[h] is None else f"{by_hash[h]} B" for h in HASHES]
        print(f"| {build} | {what} | " + " | ".join(cells) + " |")
    print("\nThe generic values: the lowest length from which the blocks keep each hash no "
          "dearer than its loop in instructions (1 KiB: its floor) and, as near as any "
          "length does, on every model; the worst model's loop over ours at the worst "
          "length, as a share of the goal:\n")
    print("| " + " | ".join(h.upper() for h in HASHES) + " |")
    print("|" + "---|" * len(HASHES))
    print("| " + " | ".join("none" if generic[h][0] is None else
                            f"{threshold_text(generic[h][0])} ({float(generic[h][1][0]):.3f})"
                            for h in HASHES) + " |")
    if args.check:
        failures = check(found, generic, header_values(args.check), judge)
        for failure in failures:
            print(failure)
        if failures:
            return 1
        print(f"every value of {args.check} by its rule")
    return 0


if __name__ == "__main__":
    sys.exit(main())
