#!/usr/bin/env python3
"""Each core model of ppc_cycles held to cases whose cycles follow by hand.

Every case is a few instructions, assembled by the device's cross compiler
(an encoder independent of the LLVM disassembler the models decode with) and
played in a straight line by "ppc_cycles words"; the figures are the cycle
each instruction issues in, from 0, on e500mc, 440 and G3. How each follows
from the tables (core_models.cpp names every record):

e500mc: two dispatch slots a cycle. Simple ops in SFX0/SFX1, read a result
  the next cycle (operand cycles [4, 1, 1], three before the first use).
  mullw, mulli in the one CFX_0, pipelined (one cycle a stage), result at
  operand cycle 7: four cycles. Loads in the one LSU_0, value at 6: three
  cycles. Update forms also take an SFX in their dispatch cycle, and their
  address is back the next cycle. divwu: 17, fourteen cycles. isel in
  SFX0/SFX1 like a simple op ([4, 1, 1, 1]), reading its CR bit at 1; a
  compare's CR field comes at 5: two cycles. dcbz, dcbt, dcbtst hold the LSU
  for one cycle.
440: two issue slots. Simple ops in the I or the J pipe; mullw, branches and
  SPR moves in the I pipe alone, one cycle a stage; [2, 0, 0] makes a simple
  result readable the next cycle, so a multiply's (4) three cycles later and
  a load's (5) four for a simple op, which reads at 0, and three for a load
  or store, which reads its address at 1. Loads and stores hold LWB for two
  cycles: one every other cycle; dcbt and dcbtst for one. mtctr holds IWB for
  three cycles.
G3: two a cycle (the model's dispatch, see core_models.cpp); IU1 and IU2 for
  simple ops; mullw holds IU1 for five cycles, mulli for three, divwu for
  nineteen; a load holds the SLU for two, a cache touch for three, and every
  result comes when its stage ends.
Branches are predicted: they wait for no source. The 440 and the 750 have no
isel: their models refuse it, named, and its cases play the e500mc alone.
"""

import argparse
import subprocess
import sys
import tempfile

from ppc_asm import assemble

# (what it shows, instructions, {model: issue cycles}), the cycles by hand.
CASES = [
    ("four dependent mullw: each waits for the last's product",
     ["mullw 3,3,4"] * 4,
     # e500mc: 4 apart; 440: 3 apart; G3: IU1 busy 5 and the product after 5.
     {"e500mc": [0, 4, 8, 12], "440": [0, 3, 6, 9], "G3": [0, 5, 10, 15]}),
    ("four independent mullw: the pipelined multipliers overlap them",
     ["mullw 5,3,4", "mullw 6,3,4", "mullw 7,3,4", "mullw 8,3,4"],
     # One multiplier each, pipelined on e500mc and the 440 (one a cycle), not
     # on the G3 (IU1 held five cycles).
     {"e500mc": [0, 1, 2, 3], "440": [0, 1, 2, 3], "G3": [0, 5, 10, 15]}),
    ("two dependent mulli",
     ["mulli 3,3,5", "mulli 3,3,5"],
     {"e500mc": [0, 4], "440": [0, 3], "G3": [0, 3]}),
    ("a load and its use",
     ["lbz 3,0(4)", "add 5,3,5"],
     # Load-to-use: 3 (6 - 1 - 2), 4 (5 - 0 - 1), 2 (the SLU's two cycles).
     {"e500mc": [0, 3], "440": [0, 4], "G3": [0, 2]}),
    ("a load whose address is the last load's value",
     ["lwz 3,0(4)", "lbz 5,0(3)"],
     # The 440 reads an address at 1: 5 - 1 - 1 = 3.
     {"e500mc": [0, 3], "440": [0, 3], "G3": [0, 2]}),
    ("two independent loads",
     ["lbz 3,0(4)", "lbz 5,1(4)"],
     # One LSU (e500mc) a cycle; the 440's LWB and the G3's SLU held two.
     {"e500mc": [0, 1], "440": [0, 2], "G3": [0, 2]}),
    ("an update-form load beside an add: both issue at once",
     ["lbzu 3,1(4)", "add 5,5,6"],
     # e500mc: lbzu takes DIS0, SFX0 and the LSU; the add DIS1 and SFX1. 440:
     # L pipe and I pipe. G3: SLU and IU1.
     {"e500mc": [0, 0], "440": [0, 0], "G3": [0, 0]}),
    ("an update-form load and two adds: the second add waits for a slot",
     ["lbzu 3,1(4)", "add 5,5,6", "add 7,7,8"],
     {"e500mc": [0, 0, 1], "440": [0, 0, 1], "G3": [0, 0, 1]}),
    ("the updated address read at once",
     ["lbzu 3,1(4)", "addi 5,4,1"],
     # The update comes like a simple result on e500mc and the 440 (the next
     # cycle); on the G3 with the load's stage, after two.
     {"e500mc": [0, 1], "440": [0, 1], "G3": [0, 2]}),
    ("a store with update and a store through the new address",
     ["stwu 1,-16(1)", "stw 0,20(1)"],
     # e500mc: the address from its SFX stage (the model's reading, see
     # core_models.cpp), the next cycle. 440, G3: LWB or SLU held two cycles.
     {"e500mc": [0, 1], "440": [0, 2], "G3": [0, 2]}),
    ("four independent adds: two a cycle",
     ["add 3,3,4", "add 5,5,6", "add 7,7,8", "add 9,9,10"],
     {"e500mc": [0, 0, 1, 1], "440": [0, 0, 1, 1], "G3": [0, 0, 1, 1]}),
    ("a multiply, an add, an update load and an add",
     ["mullw 3,3,4", "add 5,5,6", "lbzu 7,1(8)", "add 9,9,10"],
     # Two a cycle; on the 440 the first add goes to the J pipe, the I pipe
     # being the multiply's.
     {"e500mc": [0, 0, 1, 1], "440": [0, 0, 1, 1], "G3": [0, 0, 1, 1]}),
    ("an add and a branch in one cycle on the 440: the add leaves the I pipe",
     ["add 3,3,4", "b 1f", "1: add 5,5,6"],
     # The next add is no target of a taken branch here (a straight line).
     {"e500mc": [0, 0, 1], "440": [0, 0, 1], "G3": [0, 0, 1]}),
    ("mtctr and bctr: the branch is predicted, but needs its unit",
     ["mtctr 9", "bctr"],
     # 440: mtctr holds IWB at 4 to 6; bctr's IWB comes 4 after its issue.
     {"e500mc": [0, 0], "440": [0, 3], "G3": [0, 0]}),
    ("a compare and its conditional branch",
     ["cmpwi 7,3,0", "bne 7,1f", "1:"],
     {"e500mc": [0, 0], "440": [0, 0], "G3": [0, 0]}),
    ("a divide and its use",
     ["divwu 3,4,5", "add 6,3,3"],
     # 17 - 1 - 2 = 14; 36 - 0 - 1 = 35; 19.
     {"e500mc": [0, 14], "440": [0, 35], "G3": [0, 19]}),
    ("two divides: the divider is not pipelined",
     ["divwu 3,4,5", "divwu 6,7,8"],
     # e500mc: CFX_DivBypass held 14; 440: IWB held 33; G3: IU1 held 19.
     {"e500mc": [0, 14], "440": [0, 33], "G3": [0, 19]}),
    ("an isel after the compare that sets its CR field, and a use of its result",
     ["cmpw 7,3,4", "isel 5,3,4,28", "add 6,5,5"],
     # The compare's CR7 at 5 - 2 = 3, read at 1: the isel at 2; its result
     # like a simple op's, the next cycle.
     {"e500mc": [0, 2, 3]}),
    ("an isel beside a simple op: one in each SFX",
     ["isel 5,3,4,2", "add 6,7,8", "add 9,10,11"],
     # Two dispatch slots and two SFX: the second add waits for the next cycle.
     {"e500mc": [0, 0, 1]}),
    ("an isel beside a multiply and a load: three units, two slots",
     ["isel 5,3,4,2", "mullw 6,7,8", "lbz 9,0(10)"],
     {"e500mc": [0, 0, 1]}),
    ("two cache touches and a load",
     ["dcbtst 0,4", "dcbt 0,5", "lbz 3,0(4)"],
     # One LSU (e500mc) a cycle; the 440's LWB one cycle for a touch (the
     # load after it issues a cycle later, not two); the G3's SLU held three.
     {"e500mc": [0, 1, 2], "440": [0, 1, 2], "G3": [0, 3, 6]}),
]

# Models whose cores lack an instruction refuse it, named (an isel on the 440
# and the 750); those that have it play it.
REFUSED = [("isel", ["isel 5,3,4,2"], ["440", "G3"])]


def words(cc, objcopy, lines, scratch):
    return [f"{w:08x}" for w in assemble(cc, objcopy, lines, scratch)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cycles", required=True, help="ppc_cycles")
    parser.add_argument("--cc", required=True, help="the device's C compiler, to assemble")
    parser.add_argument("--objcopy", required=True)
    args = parser.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        for what, lines, expected in CASES:
            played = subprocess.run([args.cycles, "words", "--models", ",".join(expected),
                                     *words(args.cc, args.objcopy, lines, scratch)],
                                    check=True, capture_output=True, text=True)
            got = {line.split()[0]: [int(x) for x in line.split()[1:]]
                   for line in played.stdout.splitlines()}
            for model, cycles in expected.items():
                status = "ok" if got.get(model) == cycles else "FAILED"
                print(f"{status:6} {model:6} {what}: {got.get(model)}"
                      + ("" if status == "ok" else f", by hand {cycles}"))
                failures += status != "ok"
            if set(got) != set(expected):
                print(f"FAILED models {sorted(got)}, the cases have {sorted(expected)}")
                failures += 1
        for what, lines, refusers in REFUSED:
            insns = words(args.cc, args.objcopy, lines, scratch)
            for model in ["e500mc", "440", "G3"]:
                run = subprocess.run([args.cycles, "words", "--models", model, *insns],
                                     capture_output=True, text=True)
                refused = run.returncode == 1 and f"{model} does not implement" in run.stderr
                ok = refused == (model in refusers) and (refused or run.returncode == 0)
                failures += not ok
                print(f"{'ok' if ok else 'FAILED':6} {model:6} {what} "
                      f"{'refused' if refused else 'played'}: "
                      f"{(run.stderr or run.stdout).strip()}")
    if failures:
        print(f"{failures} figures differ from the hand-reasoned cycles")
        return 1
    print("every model as reasoned by hand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
