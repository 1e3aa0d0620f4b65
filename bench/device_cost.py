#!/usr/bin/env python3
"""Instructions per call on the device's ISA, and the check of their floors.

Runs bench/device_cost (a ppc32 program) once under qemu-ppc with the
project's counting plugin (bench/qemu_icount.c), prints the device tables in
Markdown and names every row whose ratio falls below its floor in
bench/device_cost.floors; exits 1 if any does. The device-cost preset builds
everything and runs this as its test:

    cmake --workflow --preset device-cost

Per call = (count over calls_long calls - count over calls_short calls) /
(calls_long - calls_short), less the same for the loop that calls nothing
(the operation's overhead row). The counts are exact: two runs of one build
print the same tables.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

# The hash lengths the table shows; the driver measures every length up to
# 192 bytes, and the floors cover them all (the last column: the lowest ratio
# among them, the empty input aside, where both sides only return).
SHOWN_LENGTHS = [1, 4, 6, 8, 13, 16, 20, 32, 64, 1024, 4096]
SHORT_LIMIT = 192


def qemu_command(args, *driver_args, plugin=False):
    command = ["env", "-i", args.qemu, "-L", args.root, "-E", "LD_LIBRARY_PATH=" + args.library_path]
    if args.qemu_cpu:
        command += ["-cpu", args.qemu_cpu]
    if plugin:
        command += ["-plugin", args.plugin + ",mode=tb", "-d", "plugin", "-D", args.log]
    return command + [args.driver, *driver_args]


def run_driver(args):
    """Names with their baseline and overhead rows, and the cost of each."""
    listed = subprocess.run(qemu_command(args, "list"), check=True, capture_output=True, text=True)
    rows = [line.split() for line in listed.stdout.splitlines()]
    measured = subprocess.run(qemu_command(args, "run", plugin=True), check=True,
                              capture_output=True, text=True)
    lines = measured.stdout.splitlines()
    calls_short, calls_long = (int(n) for n in lines[0].split()[1:])
    names = lines[1:]
    with open(args.log, encoding="ascii") as log:
        marks = [int(m) for m in re.findall(r"^mark: (\d+)$", log.read(), re.M)]
    if len(marks) != 3 * len(names):
        sys.exit(f"device_cost: {len(marks)} marks for {len(names)} operations")
    loop_cost = {}
    for k, name in enumerate(names):
        m1, m2, m3 = marks[3 * k:3 * k + 3]
        loop_cost[name] = Fraction((m3 - m2) - (m2 - m1), calls_long - calls_short)
    cost = {}
    for name, _, overhead in rows:
        cost[name] = loop_cost[name] - (loop_cost[overhead] if overhead != "-" else 0)
    return rows, cost


def figure(x):
    return f"{float(x):.0f}" if x >= 100 else f"{float(x):.1f}".rstrip("0").rstrip(".")


def ratio_text(r):
    return f"{float(r):.2f}x" if r < 10 else f"{float(r):.1f}x"


def ratio(cost, row, baseline):
    return cost[baseline] / cost[row] if cost[row] > 0 else Fraction(10**9)


def text_table(rows, cost):
    used_as_baseline = {b for _, b, _ in rows}
    out = ["| Operation | Ours | Baseline | Baseline's | Ratio |", "|---|---|---|---|---|"]
    for name, baseline, overhead in rows:
        if ":" in name or overhead == "-" or (baseline == "-" and name in used_as_baseline):
            continue
        if baseline == "-":
            out.append(f"| `{name}` | {figure(cost[name])} | | | |")
        else:
            out.append(f"| `{name}` | {figure(cost[name])} | {baseline} | "
                       f"{figure(cost[baseline])} | {ratio_text(ratio(cost, name, baseline))} |")
    return out


def length_name(n):
    return f"{n // 1024} KiB" if n >= 1024 else f"{n} B"


def hash_table(rows, cost):
    families = []
    for name, _, _ in rows:
        if name.endswith("_hash:0"):
            families.append(name[:-len("_hash:0")])
    heads = [length_name(n) for n in SHOWN_LENGTHS] + [f"lowest, 1 to {SHORT_LIMIT} B"]
    out = ["| Hash | " + " | ".join(heads) + " |", "|---" * (len(heads) + 1) + "|"]
    for f in families:
        cells = []
        for n in SHOWN_LENGTHS:
            ours, loop = cost[f"{f}_hash:{n}"], cost[f"{f}_loop:{n}"]
            cells.append(f"{figure(ours)} / {figure(loop)} {ratio_text(loop / ours)}")
        lowest = min(range(1, SHORT_LIMIT + 1),
                     key=lambda n: ratio(cost, f"{f}_hash:{n}", f"{f}_loop:{n}"))
        r = ratio(cost, f"{f}_hash:{lowest}", f"{f}_loop:{lowest}")
        cells.append(f"{ratio_text(r)} at {lowest} B")
        out.append(f"| `{f}_hash` | " + " | ".join(cells) + " |")
    return out


def expand(field):
    """name@0-64,4096 -> name:0 ... name:64, name:4096; a plain name as it is."""
    if "@" not in field:
        return [field], None
    name, length_ranges = field.split("@")
    lengths = []
    for part in length_ranges.split(","):
        low, _, high = part.partition("-")
        lengths += range(int(low), int(high or low) + 1)
    return [f"{name}:{n}" for n in lengths], lengths


def read_floors(path):
    floors = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#")[0].split()
            if not line:
                continue
            if len(line) != 3:
                sys.exit(f"{path}:{number}: want OPERATION BASELINE FLOOR")
            rows, lengths = expand(line[0])
            baselines = [f"{line[1]}:{n}" for n in lengths] if lengths else [line[1]]
            floors += [(r, b, Fraction(line[2])) for r, b in zip(rows, baselines)]
    return floors


def check(rows, cost, floors):
    """Names every row below its floor and every compared row without one."""
    failures = []
    for row, baseline, floor in floors:
        if row not in cost or baseline not in cost:
            failures.append(f"unknown row: {row} against {baseline}")
        elif ratio(cost, row, baseline) < floor:
            failures.append(f"below floor: {row}: {figure(cost[row])} against {baseline} "
                            f"{figure(cost[baseline])}, ratio "
                            f"{float(ratio(cost, row, baseline)):.3f} below its floor {float(floor)}")
    with_floor = {(r, b) for r, b, _ in floors}
    for name, baseline, _ in rows:
        if baseline != "-" and (name, baseline) not in with_floor:
            failures.append(f"no floor: {name} against {baseline}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--driver", required=True, help="the ppc32 bench/device_cost")
    parser.add_argument("--plugin", required=True, help="the host's libqemu_icount.so")
    parser.add_argument("--library-path", required=True,
                        help="the guest's LD_LIBRARY_PATH (the library, print service, loops)")
    parser.add_argument("--root", default="/usr/powerpc-linux-gnu", help="qemu's -L prefix")
    parser.add_argument("--qemu", default="qemu-ppc")
    parser.add_argument("--qemu-cpu", help="qemu's -cpu, for a build that runs one core's "
                        "instructions (e500mc for -mcpu=e500mc)")
    parser.add_argument("--floors", default=os.path.join(os.path.dirname(__file__),
                                                         "device_cost.floors"))
    parser.add_argument("--table", help="also write the tables to this file")
    parser.add_argument("--all", help="write every row's instructions per call to this file")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        args.log = os.path.join(scratch, "plugin.log")
        rows, cost = run_driver(args)
    tables = ["Address texts, instructions per call:", ""] + text_table(rows, cost)
    tables += ["", "Hashes, instructions per call, ours / the byte loop in a shared object "
               "and the ratio:", ""] + hash_table(rows, cost)
    print("\n".join(tables))
    if args.table:
        with open(args.table, "w", encoding="utf-8") as f:
            f.write("\n".join(tables) + "\n")
    if args.all:
        with open(args.all, "w", encoding="utf-8") as f:
            f.writelines(f"{name} {float(cost[name]):.2f}\n" for name, _, _ in rows)
    failures = check(rows, cost, read_floors(args.floors))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"every row at or above its floor ({args.floors})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
