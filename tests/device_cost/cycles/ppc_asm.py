"""Instruction words of a few lines of PowerPC assembly, for the models' and
the decoder's hand-written cases: assembled by the device's C compiler and
cut out of the object's .text."""
import os
import subprocess


def assemble(cc, objcopy, lines, scratch):
    """The big-endian instruction words of LINES, as integers."""
    source = os.path.join(scratch, "case.s")
    obj = os.path.join(scratch, "case.o")
    raw = os.path.join(scratch, "case.bin")
    with open(source, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run([cc, "-c", source, "-o", obj], check=True)
    subprocess.run([objcopy, "-O", "binary", "-j", ".text", obj, raw], check=True)
    with open(raw, "rb") as f:
        data = f.read()
    return [int.from_bytes(data[i:i + 4], "big") for i in range(0, len(data), 4)]
