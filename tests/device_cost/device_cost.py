#!/usr/bin/env python3
"""Instructions and model cycles per call on the device's ISA, and the check of their floors.

Runs tests/device_cost/device_cost (a ppc32 program) under qemu-ppc with the project's
counting plugin (tests/device_cost/qemu_icount.c), prints the device tables in Markdown
and names every row whose ratio falls below its floor in
tests/device_cost/device_cost.floors; exits 1 if any does. The device-cost preset builds
everything and runs this as its test:

    cmake --workflow --preset device-cost

Per call = (count over calls_long calls - count over calls_short calls) /
(calls_long - calls_short), less the same for the loop that calls nothing
(the operation's overhead row). The instruction counts are exact: two runs of
one build print the same tables.

With --cycles (tests/device_cost/cycles' ppc_cycles), a second run records what each
loop executes (the driver's "trace" command: loops of one and two passes over
the inputs), and ppc_cycles plays it on the in-order models of three cores;
their cycles per call are each model's estimate, taken the same way. The
instructions of that run must come out as the first run's, or the check
fails. With --models, only those models play (a build whose code has an
instruction another model's core lacks, as the e500mc's isel, is held to its
own); the tables say which are not played and what their cores lack.

For other scripts (a sweep over lengths, say), measure() gives the figures of
any rows of the driver; from the command line, --build DIR --rows NAME...
prints them:

    python3 tests/device_cost/device_cost.py --build build/device-cost --rows djb_hash@1-64 djb_loop@1-64
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

# The hash lengths the tables show; the driver measures every length up to
# 192 bytes, and the floors cover them all (the last column: the lowest ratio
# among them, the empty input aside, where both sides only return).
SHOWN_LENGTHS = [1, 4, 6, 8, 13, 16, 20, 32, 64, 128, 1024, 4096]
SHORT_LIMIT = 192

# The models, as ppc_cycles names them, and the measures a floor may hold.
MODELS = ["e500mc", "440", "G3"]
MEASURES = ["insns"] + MODELS
FLOOR_MEASURES = {"insns": "insns", "e500mc": "e500mc", "440": "440", "g3": "G3"}
# The calls between the traced run's two loops (the driver's "trace").
TRACE_CALLS = 64


def qemu_command(setup, *driver_args, plugin=None):
    command = ["env", "-i", setup.qemu, "-L", setup.root, "-E",
               "LD_LIBRARY_PATH=" + setup.library_path]
    if getattr(setup, "qemu_cpu", None):
        command += ["-cpu", setup.qemu_cpu]
    if plugin:
        command += ["-plugin", setup.plugin + "," + plugin, "-d", "plugin", "-D", setup.log]
    return command + [setup.driver, *driver_args]


def run(command):
    """The command's output; where it fails, what it said on stderr (qemu's, the
    plugin's, the driver's) and the command, and exit."""
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.stderr.write(done.stderr)
        sys.exit(f"device_cost: exit status {done.returncode} from {' '.join(command)}")
    return done


def driver_rows(setup):
    """Every row of the driver: (name, baseline or "-", overhead row or "-")."""
    listed = run(qemu_command(setup, "list"))
    return [tuple(line.split()) for line in listed.stdout.splitlines()]


def loop_costs(lines, marks, measures):
    """Per-call cost of each measured loop, from the driver's output and the marks
    (one tuple of figures per mark, in the order of measures)."""
    calls_short, calls_long = (int(n) for n in lines[0].split()[1:])
    names = lines[1:]
    if len(marks) != 3 * len(names):
        sys.exit(f"device_cost: {len(marks)} marks for {len(names)} operations")
    costs = {}
    for k, name in enumerate(names):
        m1, m2, m3 = marks[3 * k:3 * k + 3]
        costs[name] = {measure: Fraction((m3[j] - m2[j]) - (m2[j] - m1[j]),
                                         calls_long - calls_short)
                       for j, measure in enumerate(measures)}
    return costs


def count_run(setup, names):
    measured = run(qemu_command(setup, "run", *names, plugin="mode=tb"))
    with open(setup.log, encoding="ascii") as log:
        marks = [(int(m),) for m in re.findall(r"^mark: (\d+)$", log.read(), re.M)]
    return loop_costs(measured.stdout.splitlines(), marks, ["insns"])


def played_models(setup):
    return getattr(setup, "models", None) or MODELS


def cycle_run(setup, names, scratch):
    """The traced run's costs; setup.refused: {model not played: the opcodes of
    the trace its core lacks}."""
    trace = os.path.join(scratch, "trace.bin")
    measured = run(qemu_command(setup, "trace", *names, plugin="mode=tb,trace=" + trace))
    models = played_models(setup)
    played = run([setup.cycles, "play", "--groups", "3", "--models", ",".join(models), trace])
    lines = played.stdout.splitlines()
    if lines[0].split()[1:] != models:
        sys.exit(f"device_cost: {setup.cycles} plays the models {lines[0].split()[1:]}, "
                 f"not {models}")
    setup.refused = {line.split()[1]: line.split()[2:] for line in lines
                     if line.startswith("refused ")}
    marks = [tuple(int(x) for x in line.split()[1:]) for line in lines if line.startswith("mark ")]
    return loop_costs(measured.stdout.splitlines(), marks, ["insns"] + models)


def measure(setup, names=None):
    """Per-call figures of the driver's rows named (all rows if None), each less
    its overhead row: {name: {"insns": Fraction, "e500mc": ..., "440": ...,
    "G3": ...}} (the models only with setup.cycles, and only those of
    setup.models where it names some). setup has the attributes driver,
    plugin, qemu, root, library_path, cycles (None for no models) and
    optionally qemu_cpu and models, as setup_from_build() gives them."""
    rows = driver_rows(setup)
    overhead_of = {name: overhead for name, _, overhead in rows}
    if names is not None:
        unknown = [n for n in names if n not in overhead_of]
        if unknown:
            sys.exit(f"device_cost: no such rows: {' '.join(unknown)}")
        wanted = set(names) | {overhead_of[n] for n in names if overhead_of[n] != "-"}
        run_names = [name for name, _, _ in rows if name in wanted]
    else:
        run_names = []
    with tempfile.TemporaryDirectory() as scratch:
        setup.log = os.path.join(scratch, "plugin.log")
        loops = count_run(setup, run_names)
        if setup.cycles:
            traced = cycle_run(setup, run_names, scratch)
            for name, figures in loops.items():
                # One instruction over the traced run's loops is the most the
                # two may differ by: the loop of hash_empty, alone of all,
                # counts one more or less where its length changes.
                if abs(traced[name]["insns"] - figures["insns"]) * TRACE_CALLS > 1:
                    sys.exit(f"device_cost: {name}: the traced run executes "
                             f"{float(traced[name]['insns']):.3f} instructions a call, "
                             f"the counted one {float(figures['insns']):.3f}")
                figures.update({m: traced[name][m] for m in played_models(setup)})
    cost = {}
    for name in (names if names is not None else [n for n, _, _ in rows]):
        overhead = overhead_of[name]
        cost[name] = {m: loops[name][m] - (loops[overhead][m] if overhead != "-" else 0)
                      for m in loops[name]}
    return cost


def setup_from_build(build, qemu="qemu-ppc", root="/usr/powerpc-linux-gnu", cycles=True):
    """The paths of a device-cost build folder (cmake --workflow --preset device-cost)."""
    check = os.path.join(build, "tests", "device_cost")
    return argparse.Namespace(
        driver=os.path.join(check, "device_cost"),
        plugin=os.path.join(check, "libqemu_icount.so"),
        qemu=qemu, root=root,
        # bench/: the baseline's plain loops, a shared object of their own.
        library_path=":".join(os.path.join(build, d) for d in ("src", "platform", "bench")),
        cycles=os.path.join(check, "cycles-build", "ppc_cycles") if cycles else None)


def figure(x):
    return f"{float(x):.0f}" if x >= 100 else f"{float(x):.1f}".rstrip("0").rstrip(".")


def ratio_text(r):
    return f"{float(r):.2f}x" if r < 10 else f"{float(r):.1f}x"


def ratio(cost, row, baseline, measure="insns"):
    ours = cost[row][measure]
    return cost[baseline][measure] / ours if ours > 0 else Fraction(10**9)


def measure_heading(measure):
    return "instructions" if measure == "insns" else f"{measure} cycles (model's estimate)"


def not_played(model, refused):
    """Why a model's figures are missing."""
    if refused.get(model):
        return (f"{model} cycles: not played, the {model} does not implement "
                f"{', '.join(refused[model])}")
    return f"{model} cycles: not played for this build"


def text_table(rows, cost, measures, unplayed=()):
    """unplayed: (model, why) for each model not played, a column that says so."""
    used_as_baseline = {b for _, b, _ in rows}
    heads = [measure_heading(m) for m in measures] + [why for _, why in unplayed]
    out = ["| Operation | Baseline | " + " | ".join(heads) + " |",
           "|---|---" + "|---" * len(heads) + "|"]
    for name, baseline, overhead in rows:
        if ":" in name or overhead == "-" or (baseline == "-" and name in used_as_baseline):
            continue
        cells = []
        for m in measures:
            if baseline == "-":
                cells.append(figure(cost[name][m]))
            else:
                cells.append(f"{figure(cost[name][m])} / {figure(cost[baseline][m])} "
                             f"{ratio_text(ratio(cost, name, baseline, m))}")
        cells += ["-"] * len(unplayed)
        out.append(f"| `{name}` | {baseline if baseline != '-' else ''} | "
                   + " | ".join(cells) + " |")
    return out


def length_name(n):
    return f"{n // 1024} KiB" if n >= 1024 else f"{n} B"


def hash_table(rows, cost, measure):
    families = []
    for name, _, _ in rows:
        if name.endswith("_hash:0"):
            families.append(name[:-len("_hash:0")])
    heads = [length_name(n) for n in SHOWN_LENGTHS] + [f"lowest, 1 to {SHORT_LIMIT} B"]
    out = ["| Hash | " + " | ".join(heads) + " |", "|---" * (len(heads) + 1) + "|"]
    for f in families:
        cells = []
        for n in SHOWN_LENGTHS:
            ours, loop = cost[f"{f}_hash:{n}"][measure], cost[f"{f}_loop:{n}"][measure]
            cells.append(f"{figure(ours)} / {figure(loop)} {ratio_text(loop / ours)}")
        lowest = min(range(1, SHORT_LIMIT + 1),
                     key=lambda n: ratio(cost, f"{f}_hash:{n}", f"{f}_loop:{n}", measure))
        r = ratio(cost, f"{f}_hash:{lowest}", f"{f}_loop:{lowest}", measure)
        cells.append(f"{ratio_text(r)} at {lowest} B")
        out.append(f"| `{f}_hash` | " + " | ".join(cells) + " |")
    return out


# The list drivers (tests/device_cost/device_cost_list.cpp): each kind of program, what
# it shows, and how the library steps in it.
LIST_PROGRAMS = {
    "pie": "PIE, takes `&sll_get_next`: inline",
    "no_pie": "without PIE, takes `&sll_get_next`: inline",
    "pie_defines": "PIE, defines `sll_get_next`: by calls",
    "no_pie_defines": "without PIE, defines `sll_get_next`: by calls",
}
LIST_OPERATIONS = ["sll_walk", "sll_unlink"]


def list_steps(kind, cost):
    """Per element: the difference between the two list lengths' rows."""
    steps = {}
    for op in LIST_OPERATIONS:
        lengths = sorted(int(name.split(":")[1]) for name in cost if name.startswith(op + ":"))
        short, long = lengths[0], lengths[-1]
        steps[f"{kind}.{op}_step"] = {
            m: (cost[f"{op}:{long}"][m] - cost[f"{op}:{short}"][m]) / (long - short)
            for m in cost[f"{op}:{long}"]}
    return steps


def list_table(kinds, cost, measures, op):
    heads = [measure_heading(m) for m in measures]
    out = ["| Program | " + " | ".join(heads) + " |", "|---" * (len(heads) + 1) + "|"]
    for kind in kinds:
        cells = [figure(cost[f"{kind}.{op}_step"][m]) for m in measures]
        out.append(f"| {LIST_PROGRAMS.get(kind, kind)} | " + " | ".join(cells) + " |")
    return out


def tables(rows, cost, measures, list_kinds=(), unplayed=()):
    out = ["Address texts, per call: ours / the baseline's and the ratio; the cycles "
           "are each model's estimate:", ""] + text_table(rows, cost, measures, unplayed)
    for m in measures:
        what = ("instructions per call" if m == "insns"
                else f"{m} cycles per call (the model's estimate)")
        out += ["", f"Hashes, {what}, ours / the byte loop in a shared object and the ratio:",
                ""] + hash_table(rows, cost, m)
    for _, why in unplayed:
        out += ["", f"Hashes, {why}."]
    for op in LIST_OPERATIONS if list_kinds else []:
        out += ["", f"`{op}`, per element (the difference between lists of 16 and 48 "
                "elements):", ""] + list_table(list_kinds, cost, measures, op)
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
    """(row, baseline, measure, floor) for every floor of the file. A line is
    OPERATION BASELINE FLOOR..., each FLOOR a bare number (instructions) or
    MEASURE=NUMBER for insns, e500mc, 440 or g3."""
    floors = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#")[0].split()
            if not line:
                continue
            if len(line) < 3:
                sys.exit(f"{path}:{number}: want OPERATION BASELINE FLOOR [MEASURE=FLOOR...]")
            rows, lengths = expand(line[0])
            baselines = [f"{line[1]}:{n}" for n in lengths] if lengths else [line[1]]
            for item in line[2:]:
                measure, _, value = item.rpartition("=")
                if measure == "":
                    measure = "insns"
                if measure not in FLOOR_MEASURES:
                    sys.exit(f"{path}:{number}: no measure {measure} "
                             f"(want one of {', '.join(FLOOR_MEASURES)})")
                floors += [(r, b, FLOOR_MEASURES[measure], Fraction(value))
                           for r, b in zip(rows, baselines)]
    return floors


def check(rows, cost, floors):
    """Names every row below a floor and every compared row without an
    instruction floor; cycle floors are checked where the models ran."""
    failures = []
    for row, baseline, measure, floor in floors:
        if row not in cost or baseline not in cost:
            failures.append(f"unknown row: {row} against {baseline}")
        elif measure not in cost[row]:
            continue
        elif ratio(cost, row, baseline, measure) < floor:
            unit = "instructions" if measure == "insns" else f"{measure} cycles"
            failures.append(f"below floor: {row}: {figure(cost[row][measure])} {unit} against "
                            f"{baseline} {figure(cost[baseline][measure])}, ratio "
                            f"{float(ratio(cost, row, baseline, measure)):.3f} below its floor "
                            f"{float(floor)}")
    with_floor = {(r, b) for r, b, m, _ in floors if m == "insns"}
    for name, baseline, _ in rows:
        if baseline != "-" and (name, baseline) not in with_floor:
            failures.append(f"no floor: {name} against {baseline}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", help="a device-cost build folder: the defaults of the paths")
    parser.add_argument("--driver", help="the ppc32 tests/device_cost/device_cost")
    parser.add_argument("--plugin", help="the host's libqemu_icount.so")
    parser.add_argument("--library-path",
                        help="the guest's LD_LIBRARY_PATH (the library, print service, loops)")
    parser.add_argument("--cycles", help="tests/device_cost/cycles' ppc_cycles: also the models' cycles")
    parser.add_argument("--no-cycles", action="store_true", help="with --build: no models")
    parser.add_argument("--root", default="/usr/powerpc-linux-gnu", help="qemu's -L prefix")
    parser.add_argument("--qemu", default="qemu-ppc")
    parser.add_argument("--qemu-cpu", help="qemu's -cpu, for a build that runs one core's "
                        "instructions (e500mc for -mcpu=e500mc)")
    parser.add_argument("--models", type=lambda text: text.split(","),
                        help="with --cycles, play only these models (comma-separated; default "
                        "all: " + ",".join(MODELS) + ")")
    parser.add_argument("--floors", default=os.path.join(os.path.dirname(__file__),
                                                         "device_cost.floors"))
    parser.add_argument("--table", help="also write the tables to this file")
    parser.add_argument("--all", help="write every row's figures per call to this file: its "
                        "name, the instructions, then each played model's cycles (e500mc, 440, G3)")
    parser.add_argument("--rows", nargs="+", metavar="NAME",
                        help="print only these rows' figures (NAME or NAME@LENGTHS), no check")
    parser.add_argument("--list-driver", action="append", default=[], metavar="KIND=PATH",
                        help="a tests/device_cost/device_cost_list program (kinds: "
                        + ", ".join(LIST_PROGRAMS) + "); with --build, all four")
    args = parser.parse_args()
    if args.build:
        defaults = setup_from_build(args.build, args.qemu, args.root, not args.no_cycles)
        for key in ("driver", "plugin", "library_path", "cycles"):
            if getattr(args, key) is None:
                setattr(args, key, getattr(defaults, key))
    if args.build and not args.list_driver:
        args.list_driver = [f"{kind}={os.path.join(args.build, 'tests', 'device_cost', 'device_cost_list_' + kind)}"
                            for kind in LIST_PROGRAMS]
    if not (args.driver and args.plugin and args.library_path):
        parser.error("give --build, or --driver, --plugin and --library-path")

    if args.rows:
        names = [n for field in args.rows for n in expand(field)[0]]
        cost = measure(args, names)
        measures = [m for m in MEASURES if m in cost[names[0]]]
        print("row " + " ".join(measures))
        for name in names:
            print(name + "".join(f" {float(cost[name][m]):.2f}" for m in measures))
        return 0

    rows = driver_rows(args)
    cost = measure(args)
    measures = [m for m in MEASURES if m in cost[rows[0][0]]]
    unplayed = [(m, not_played(m, getattr(args, "refused", {}))) for m in MODELS
                if args.cycles and m not in measures]
    list_kinds = []
    for field in args.list_driver:
        kind, _, driver = field.partition("=")
        cost.update(list_steps(kind, measure(argparse.Namespace(**{**vars(args),
                                                                    "driver": driver}))))
        list_kinds.append(kind)
    out = tables(rows, cost, measures, list_kinds, unplayed)
    print("\n".join(out))
    if args.table:
        with open(args.table, "w", encoding="utf-8") as f:
            f.write("\n".join(out) + "\n")
    if args.all:
        with open(args.all, "w", encoding="utf-8") as f:
            f.writelines(name + "".join(f" {float(cost[name][m]):.2f}" for m in measures) + "\n"
                         for name in [n for n, _, _ in rows] + [n for n in cost if "." in n])
    failures = check(rows, cost, read_floors(args.floors))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"every row at or above its floor ({args.floors})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
