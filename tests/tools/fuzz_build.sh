#!/bin/sh
# Configures and builds the fuzz project with clang (the test fuzz.build).
# Usage: fuzz_build.sh CMAKE SOURCE_DIR BINARY_DIR GENERATOR MAKE_PROGRAM CLANG CLANGXX WERROR
set -eu
[ $# -eq 8 ] || { sed -n 3p "$0" >&2; exit 2; }
cmake=$1 source_dir=$2 binary_dir=$3 generator=$4 make_program=$5
"$cmake" -S "$source_dir" -B "$binary_dir" -G "$generator" \
  ${make_program:+-DCMAKE_MAKE_PROGRAM="$make_program"} \
  -DCMAKE_C_COMPILER="$6" -DCMAKE_CXX_COMPILER="$7" -DPLOVIKUTILS_WERROR="$8"
"$cmake" --build "$binary_dir"
