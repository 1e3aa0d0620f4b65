"""Writes the ABI of the library and of the public types with abidw; the
test abi.baseline (abi_check.py) and the regeneration of the baselines
(tools/abi_update.py) both come through here, so they are always made the
same way.

The library is built alone in a fresh <binary dir>/library, optimised as
shipped, with debug information and without sanitizers (their runtime
references would show up as interface); then tests/abi/types (every type of the
public header, also those no exported function passes) in <binary dir>/types.

The written files must not depend on where the tree is checked out: source
paths are mapped to relative ones in the debug information, and abidw
leaves out the corpus path, the compilation folders and source locations.
Only interfaces that leave the shared object are written, so internal
helpers and the C library's declarations seen by the sources stay out.
"""

import glob
import os
import shutil
import subprocess

# Nothing from the calling shell may change the flags of these builds.
CLEARED_ENV = ("CC", "CXX", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS", "CMAKE_TOOLCHAIN_FILE",
               "CMAKE_BUILD_TYPE", "CMAKE_GENERATOR", "CMAKE_EXPORT_COMPILE_COMMANDS")


def _build(cmake, source_dir, binary_dir, target, args, env):
    shutil.rmtree(binary_dir, ignore_errors=True)
    subprocess.run([cmake, "-S", source_dir, "-B", binary_dir, *args], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run([cmake, "--build", binary_dir, "--target", target], env=env, check=True,
                   stdout=subprocess.DEVNULL)


def _write(abidw, folder, name, output):
    # The file itself, not the SONAME link.
    libraries = glob.glob(f"{folder}/{name}.so.*.*.*") or glob.glob(f"{folder}/{name}.so")
    if len(libraries) != 1:
        raise SystemExit(f"expected one {name}.so in {folder}, found: {libraries}")
    os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
    subprocess.run([abidw, "--exported-interfaces-only", "--no-corpus-path", "--no-comp-dir-path",
                    "--no-show-locs", "--type-id-style", "hash", "--out-file", output,
                    libraries[0]], check=True)


def dump(cmake, abidw, source_dir, binary_dir, output, types_output, toolchain_file="",
         c_compiler="", cxx_compiler="", generator="", make_program=""):
    if not generator:
        generator = "Ninja" if shutil.which("ninja") or shutil.which("ninja-build") \
            else "Unix Makefiles"
    env = {k: v for k, v in os.environ.items() if k not in CLEARED_ENV}
    # The last matching prefix map wins: sources generated in the build
    # folder are named from there.
    prefix_maps = f"-fdebug-prefix-map={source_dir}/= -fdebug-prefix-map={binary_dir}/="
    common = ["-G", generator, "--no-warn-unused-cli", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
              f"-DCMAKE_C_FLAGS={prefix_maps}", f"-DCMAKE_CXX_FLAGS={prefix_maps}"]
    for variable, value in (("CMAKE_MAKE_PROGRAM", make_program),
                            ("CMAKE_TOOLCHAIN_FILE", toolchain_file),
                            ("CMAKE_C_COMPILER", c_compiler),
                            ("CMAKE_CXX_COMPILER", cxx_compiler)):
        if value:
            common.append(f"-D{variable}={value}")

    _build(cmake, source_dir, f"{binary_dir}/library", "plovikutils", common + [
        "-DPLOVIKUTILS_BUILD_TESTS=OFF", "-DPLOVIKUTILS_BUILD_EXAMPLES=OFF",
        "-DPLOVIKUTILS_BUILD_BENCH=OFF", "-DPLOVIKUTILS_SANITIZE=OFF",
        "-DPLOVIKUTILS_SANITIZE_THREAD=OFF"], env)
    _write(abidw, f"{binary_dir}/library/src", "libplovikutils", output)

    _build(cmake, f"{source_dir}/tests/abi/types", f"{binary_dir}/types", "plovikutils_public_types",
           common + [f"-DPLOVIKUTILS_HEADER={source_dir}/include/plovikutils.h"], env)
    _write(abidw, f"{binary_dir}/types", "libplovikutils_public_types", types_output)
