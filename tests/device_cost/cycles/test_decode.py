#!/usr/bin/env python3
"""ppc_cycles' decoder and trace reader held to cases written out by hand.

The decoder: instructions assembled by the device's cross compiler (not by
LLVM, whose disassembler is under test), each with its opcode, class and the
registers it reads and writes as the ISA defines them. An opcode the class
table does not know must stop the tool with its name.

The trace reader: a trace written here in the plugin's format (blocks, block
numbers, a copy record, markers) is played, and the instructions and cycles
at each marker are what the blocks give by hand; a taken branch's target
issues after the branch, a block that follows on issues with it. A trace
holding an instruction a model's core lacks (isel on the 440 or the 750) is
refused, named, unless the models played leave that one out.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile

from ppc_asm import assemble

# (instruction, opcode, class, reads, writes).
DECODE_CASES = [
    ("add 3,4,5", "ADD4", "simple integer", "r4 r5", "r3"),
    ("add. 3,4,5", "ADD4_rec", "simple integer", "r4 r5", "r3 cr0"),
    ("addic 3,3,1", "ADDIC", "simple integer", "r3", "r3 ca"),
    ("adde 3,4,5", "ADDE", "simple integer", "r4 r5 ca", "r3 ca"),
    ("addze 3,4", "ADDZE", "simple integer", "r4 ca", "r3 ca"),
    ("srawi 3,4,2", "SRAWI", "simple integer", "r4", "r3 ca"),
    ("rlwinm 3,4,2,0,29", "RLWINM", "simple integer", "r4", "r3"),
    ("li 3,0", "LI", "simple integer", "", "r3"),
    ("addi 3,0,5", "LI", "simple integer", "", "r3"),  # r0 as a base is the number 0
    ("cmpwi 7,3,0", "CMPWI", "compare", "r3", "cr7"),
    ("isel 3,4,5,2", "ISEL", "select", "r4 r5 cr0", "r3"),  # bit 2: CR0's EQ
    ("isel 3,0,5,30", "ISEL", "select", "r5 cr7", "r3"),  # r0 as the first is 0
    ("mullw 3,4,5", "MULLW", "multiply", "r4 r5", "r3"),
    ("mulhwu 3,4,5", "MULHWU", "multiply high unsigned", "r4 r5", "r3"),
    ("mulli 3,4,9", "MULLI", "multiply immediate", "r4", "r3"),
    ("divwu 3,4,5", "DIVWU", "divide", "r4 r5", "r3"),
    ("lwz 3,8(1)", "LWZ", "load", "r1", "r3"),
    ("lbzu 3,1(4)", "LBZU", "load with update", "r4", "r3 r4"),
    ("lbzux 3,4,5", "LBZUX", "load with update", "r4 r5", "r3 r4"),
    ("lha 3,0(4)", "LHA", "load algebraic", "r4", "r3"),
    ("stw 0,4(1)", "STW", "store", "r0 r1", ""),
    ("stwu 1,-16(1)", "STWU", "store with update", "r1", "r1"),
    ("stbu 9,1(10)", "STBU", "store with update", "r9 r10", "r10"),
    ("dcbt 0,4", "DCBT", "cache block", "r4", ""),
    ("dcbtst 3,4", "DCBTST", "cache block", "r3 r4", ""),
    ("dcbz 0,4", "DCBZ", "cache block", "r4", ""),
    ("bl 0", "BL", "branch", "", "lr"),
    ("blr", "BLR", "branch to LR", "lr", ""),
    ("bctrl", "BCTRL", "branch to CTR", "ctr", "lr"),
    ("bdnz 0", "BDNZ", "conditional branch", "ctr", "ctr"),
    ("bne 7,0", "gBC", "conditional branch", "cr7", ""),  # BO 4: CTR untouched
    ("beqlr 7", "gBCLR", "branch to LR", "cr7 lr", ""),
    ("mtctr 9", "MTCTR", "move to SPR", "r9", "ctr"),
    ("mflr 0", "MFLR", "move from SPR", "lr", "r0"),
    ("crxor 6,6,6", "CRXOR", "CR logical", "cr1", "cr1"),
    ("mfcr 12", "MFCR", "move from CR", "cr0 cr1 cr2 cr3 cr4 cr5 cr6 cr7", "r12"),
    ("mtcrf 8,12", "MTCRF", "move to CR", "r12", "cr4"),
]

# The trace's record tags, as tests/device_cost/qemu_icount.c writes them.
MARK, BLOCK, COPY = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def check_decoder(args, scratch):
    failures = 0
    words = assemble(args.cc, args.objcopy, [c[0] for c in DECODE_CASES], scratch)
    out = subprocess.run([args.cycles, "decode", *(f"{w:08x}" for w in words)], check=True,
                         capture_output=True, text=True).stdout.splitlines()
    for (text, opcode, cls, reads, writes), line in zip(DECODE_CASES, out):
        _, head, rest = line.partition(" ")
        want = f'{opcode} "{cls}" reads{" " + reads if reads else ""} writes' \
               f'{" " + writes if writes else ""}'
        ok = rest == want
        failures += not ok
        print(f"{'ok' if ok else 'FAILED':6} {text}: {rest}" + ("" if ok else f", want {want}"))
    # An opcode outside the class table (fadd) stops the tool, named.
    fadd = assemble(args.cc, args.objcopy, ["fadd 1,2,3"], scratch)[0]
    run = subprocess.run([args.cycles, "decode", f"{fadd:08x}"], capture_output=True, text=True)
    ok = run.returncode == 1 and "no class for the opcode FADD" in run.stderr
    failures += not ok
    print(f"{'ok' if ok else 'FAILED':6} fadd is refused by name: {run.stderr.strip()}")
    return failures


def check_trace(args, scratch):
    # Block 0 at 0x1000, two adds and a branch back to its start, runs five
    # times; blocks 1 and 2 at 0x3000 and 0x3004 follow on from each other.
    loop = assemble(args.cc, args.objcopy, ["add 3,3,4", "add 5,5,6", "b .-8"], scratch)
    at_3000 = assemble(args.cc, args.objcopy, ["add 7,7,8"], scratch)
    at_3004 = assemble(args.cc, args.objcopy, ["add 9,9,10"], scratch)
    words = []
    for number, (address, insns) in enumerate([(0x1000, loop), (0x3000, at_3000),
                                               (0x3004, at_3004)]):
        words += [BLOCK, number, address, len(insns), *insns]
    blocks = len(words)
    words += [MARK, 0, MARK, COPY, 1, 4, MARK, 1, 2, MARK]
    trace = os.path.join(scratch, "trace.bin")
    with open(trace, "wb") as f:
        f.write(struct.pack(f"={len(words)}I", *words))
    # By hand, on every model: the two adds issue together (the 440 gives
    # one the J pipe), the branch in the next cycle, and the target of a
    # taken branch a cycle after it, though a slot is free beside the branch:
    # two cycles a turn (without that wait, a cycle and a half). Block 1 is
    # a target (of the last branch, at 9), block 2 follows on and issues
    # beside it.
    want_insns = [0, 3, 15, 17]
    want_cycles = [0, 1, 9, 10]
    out = subprocess.run([args.cycles, "play", trace], check=True, capture_output=True,
                         text=True).stdout.splitlines()
    failures = 0
    models = out[0].split()[1:]
    marks = [[int(x) for x in line.split()[1:]] for line in out[1:]]
    insns = [m[0] for m in marks]
    ok = insns == want_insns
    failures += not ok
    print(f"{'ok' if ok else 'FAILED':6} trace: instructions at the marks {insns}"
          + ("" if ok else f", by hand {want_insns}"))
    for k, model in enumerate(models):
        cycles = [m[k + 1] for m in marks]
        ok = cycles == want_cycles
        failures += not ok
        print(f"{'ok' if ok else 'FAILED':6} trace: {model} cycles at the marks {cycles}"
              + ("" if ok else f", by hand {want_cycles}"))
    # A copy reaching before the trace's start, and a block never defined,
    # are refused.
    for what, bad in [("a copy before the start", words[:blocks] + [COPY, 9, 1]),
                      ("an undefined block", words[:blocks] + [7])]:
        with open(trace, "wb") as f:
            f.write(struct.pack(f"={len(bad)}I", *bad))
        run = subprocess.run([args.cycles, "play", trace], capture_output=True, text=True)
        ok = run.returncode == 1
        failures += not ok
        print(f"{'ok' if ok else 'FAILED':6} trace: {what} is refused: {run.stderr.strip()}")
    return failures + check_refused(args, scratch)


def check_refused(args, scratch):
    # A trace with an isel, which neither the 440 nor the 750 has: played on
    # every model it stops, naming the opcode and both; on the e500mc alone
    # it plays, and says which models would refuse what. By hand on the
    # e500mc: the isel reads CR7 two cycles after the compare (operand
    # cycle 5 against 1, less the 2 of a simple result), the add its result
    # the next cycle.
    block = assemble(args.cc, args.objcopy, ["cmpw 7,3,4", "isel 5,3,4,28", "add 6,5,5"],
                     scratch)
    words = [BLOCK, 0, 0x1000, len(block), *block, MARK, 0, MARK]
    trace = os.path.join(scratch, "isel.bin")
    with open(trace, "wb") as f:
        f.write(struct.pack(f"={len(words)}I", *words))
    failures = 0
    run = subprocess.run([args.cycles, "play", trace], capture_output=True, text=True)
    ok = (run.returncode == 1 and "440 does not implement ISEL" in run.stderr
          and "G3 does not implement ISEL" in run.stderr)
    failures += not ok
    print(f"{'ok' if ok else 'FAILED':6} trace: isel on every model is refused, named: "
          f"{run.stderr.strip()}")
    run = subprocess.run([args.cycles, "play", "--models", "e500mc", trace], capture_output=True,
                         text=True)
    want = ["models e500mc", "refused 440 ISEL", "refused G3 ISEL", "mark 0 0", "mark 3 3"]
    ok = run.returncode == 0 and run.stdout.splitlines() == want
    failures += not ok
    print(f"{'ok' if ok else 'FAILED':6} trace: isel on the e500mc alone: "
          f"{run.stdout.splitlines()} {run.stderr.strip()}" + ("" if ok else f", want {want}"))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cycles", required=True, help="ppc_cycles")
    parser.add_argument("--cc", required=True, help="the device's C compiler, to assemble")
    parser.add_argument("--objcopy", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        failures = check_decoder(args, scratch) + check_trace(args, scratch)
    if failures:
        print(f"{failures} cases failed")
        return 1
    print("every case as written out by hand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
