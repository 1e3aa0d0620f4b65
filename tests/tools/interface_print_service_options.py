#!/usr/bin/env python3
"""The options that name the platform's print service are checked when the
build is configured, each refusal with a message that says what is wrong.
Each case runs the project's check as a script (cmake -P), with small files
made here: ELF headers written out byte by byte, an archive, a linker script,
a text file, folders with and without cmd_prt.h. One configure of the whole
project shows that the configure step stops with the same message.
  interface_print_service_options.py --cmake <cmake> --module <plovikutilsPrintService.cmake>
      --source-dir <sources> --work-dir <scratch> --library <the stand-in's .so>
      --header-dir <folder of cmd_prt.h> --pointer-size <4|8> --byte-order <BIG_ENDIAN|...>
      --generator <generator> [--make-program <ninja>] [--toolchain-file <file>]
      [--cc <cc> --cxx <c++>]"""

import argparse
import os
import re
import shutil
import subprocess

import elfsyms

LIB = "PLOVIKUTILS_PRINT_SERVICE_LIB"
INC = "PLOVIKUTILS_PRINT_SERVICE_INCLUDE_DIR"


def elf_header(elf_class, data, elf_type):
    """The first 20 bytes of an ELF file: class 1 is 32-bit and 2 64-bit, data
    1 little-endian and 2 big-endian; e_type (1 relocatable, 2 executable, 3
    shared) at offset 16 in that byte order."""
    ident = b"\x7fELF" + bytes([elf_class, data, 1, 0]) + bytes(8)
    return ident + elf_type.to_bytes(2, "little" if data == 1 else "big") + bytes(2)


def fixtures(work):
    """The files and folders the cases name, by a short name."""
    files = {
        "so32be": elf_header(1, 2, 3),
        "so64le": elf_header(2, 1, 3),
        "so32le": elf_header(1, 1, 3),
        "rel32le": elf_header(1, 1, 1),
        "exec32be": elf_header(1, 2, 2),
        "bad_class": elf_header(7, 1, 3),
        "archive": b"!<arch>\n" + b"/               0           0     0     0       4         `\n",
        "ld_script": b"/* GNU ld script */\nGROUP ( libcmdprt.so.1 AS_NEEDED ( libc.so.6 ) )\n",
        "text": b"int cmd_prt(void *print_context, const char *format, ...);\n",
    }
    paths = {}
    for name, content in files.items():
        paths[name] = f"{work}/lib{name}.so"
        with open(paths[name], "wb") as f:
            f.write(content)
    paths["folder"] = f"{work}/lib"
    paths["empty_include"] = f"{work}/include-empty"
    paths["header_file"] = f"{work}/include-empty/cmd_prt.h.txt"
    paths["missing"] = f"{work}/no-such/libcmdprt.so"
    os.makedirs(paths["folder"])
    os.makedirs(paths["empty_include"])
    with open(paths["header_file"], "w", encoding="utf-8") as f:
        f.write("/* not the header */\n")
    return paths


def cases(a, p):
    """(what, library, include folder, build facts or None, the message
    wanted or None for acceptance). Build facts are (pointer size, byte order)
    of the code the build makes."""
    this = (a.pointer_size, a.byte_order)
    other_size = "4" if a.pointer_size == "8" else "8"
    bits = {"4": "32-bit", "8": "64-bit"}
    inc = a.header_dir
    return [
        ("neither given: the stand-in is built", "", "", this, None),
        ("the stand-in as the platform's library", a.library, inc, this, None),
        ("the library without its header folder", a.library, "", this,
         f"{LIB} is given without {INC}"),
        ("the header folder without a library", "", inc, this, f"{INC} is given without {LIB}"),
        ("a library that does not exist", p["missing"], inc, this,
         f'{LIB} ("{p["missing"]}") does not exist'),
        ("a folder for the library", p["folder"], inc, this,
         f'{LIB} ("{p["folder"]}") is a folder'),
        ("a text file for the library", p["text"], inc, this,
         f'{LIB} ("{p["text"]}") is not a library'),
        ("a static archive", p["archive"], inc, this,
         f'{LIB} ("{p["archive"]}") is a static archive'),
        ("an ELF relocatable object", p["rel32le"], inc, ("4", "LITTLE_ENDIAN"),
         f'{LIB} ("{p["rel32le"]}") is an ELF file but not a shared library'),
        ("an ELF executable", p["exec32be"], inc, ("4", "BIG_ENDIAN"),
         f'{LIB} ("{p["exec32be"]}") is an ELF file but not a shared library'),
        ("an ELF header of no known class", p["bad_class"], inc, this,
         f'{LIB} ("{p["bad_class"]}") is an ELF file but not a shared library'),
        ("a linker script in place of the .so link", p["ld_script"], inc, this, None),
        ("32-bit big-endian shared object, 32-bit big-endian build", p["so32be"], inc,
         ("4", "BIG_ENDIAN"), None),
        ("64-bit little-endian shared object, 64-bit little-endian build", p["so64le"], inc,
         ("8", "LITTLE_ENDIAN"), None),
        ("32-bit shared object, 64-bit build", p["so32be"], inc, ("8", "BIG_ENDIAN"),
         f'{LIB} ("{p["so32be"]}") is a 32-bit library, but this build makes 64-bit code'),
        ("64-bit shared object, 32-bit build", p["so64le"], inc, ("4", "LITTLE_ENDIAN"),
         f'{LIB} ("{p["so64le"]}") is a 64-bit library, but this build makes 32-bit code'),
        ("little-endian shared object, big-endian build", p["so32le"], inc, ("4", "BIG_ENDIAN"),
         f'{LIB} ("{p["so32le"]}") is a little-endian library, but this build makes '
         "big-endian code"),
        ("the build's own stand-in, for a build of the other word size", a.library, inc,
         (other_size, a.byte_order),
         f'{LIB} ("{a.library}") is a {bits[a.pointer_size]} library, but this build makes '
         f"{bits[other_size]} code"),
        ("a header folder that does not exist", a.library, f"{a.work_dir}/no-such", this,
         f'{INC} ("{a.work_dir}/no-such") is not a folder'),
        ("a file for the header folder", a.library, p["header_file"], this,
         f'{INC} ("{p["header_file"]}") is a file'),
        ("a header folder without cmd_prt.h", a.library, p["empty_include"], this,
         f'{INC} ("{p["empty_include"]}") holds no cmd_prt.h'),
    ]


def flat(text):
    """CMake wraps its messages: compare them with the line breaks taken out."""
    return re.sub(r"\s+", " ", text)


def verdict(what, result, want):
    output = flat(result.stdout + result.stderr)
    if want is None:
        return [] if result.returncode == 0 else [f"{what}: refused: {output}"]
    if result.returncode == 0:
        return [f"{what}: accepted, wanted the refusal \"{want}\""]
    if flat(want) not in output:
        return [f"{what}: refused without \"{want}\": {output}"]
    return []


def main():
    parser = argparse.ArgumentParser()
    for option in ("cmake", "module", "source-dir", "work-dir", "library", "header-dir",
                   "pointer-size", "byte-order", "generator"):
        parser.add_argument(f"--{option}", required=True)
    for option in ("make-program", "toolchain-file", "cc", "cxx"):
        parser.add_argument(f"--{option}", default="")
    a = parser.parse_args()

    shutil.rmtree(a.work_dir, ignore_errors=True)
    os.makedirs(a.work_dir)
    paths = fixtures(a.work_dir)
    errors = []
    for what, lib, inc, facts, want in cases(a, paths):
        command = [a.cmake, f"-D{LIB}={lib}", f"-D{INC}={inc}",
                   f"-DCMAKE_SIZEOF_VOID_P={facts[0]}", f"-DCMAKE_C_BYTE_ORDER={facts[1]}",
                   "-P", a.module]
        errors += verdict(what, subprocess.run(command, capture_output=True, text=True), want)

    # The configure step itself, with a header folder that lacks the header.
    command = [a.cmake, "-S", a.source_dir, "-B", f"{a.work_dir}/configure", "-G", a.generator,
               "-DPLOVIKUTILS_BUILD_EXAMPLES=OFF", "-DPLOVIKUTILS_BUILD_TESTS=OFF",
               f"-D{LIB}={a.library}", f"-D{INC}={paths['empty_include']}"]
    for option, value in (("CMAKE_MAKE_PROGRAM", a.make_program),
                          ("CMAKE_TOOLCHAIN_FILE", a.toolchain_file),
                          ("CMAKE_C_COMPILER", a.cc), ("CMAKE_CXX_COMPILER", a.cxx)):
        if value:
            command.append(f"-D{option}={value}")
    errors += verdict("configuring the project with a header folder without cmd_prt.h",
                      subprocess.run(command, capture_output=True, text=True),
                      f'{INC} ("{paths["empty_include"]}") holds no cmd_prt.h')

    elfsyms.finish("the print service's options:", errors)
    print("the print service's options are checked when configuring, each refusal with its "
          "message")
    shutil.rmtree(a.work_dir, ignore_errors=True)


if __name__ == "__main__":
    elfsyms.guarded(main)
