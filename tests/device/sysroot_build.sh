#!/bin/sh
# The library built as an embedded build system (Buildroot, Yocto) builds a
# package: against a staging sysroot that already holds the C library and the
# platform's print service, with the build system's own flags, installed with
# DESTDIR into that sysroot. The staged files are held to what those build
# systems' QA checks ask, and a C program is built against the staging tree
# through pkg-config and through CMake, each run under qemu-ppc -L <sysroot>
# with no LD_LIBRARY_PATH and no run path of its own.
#   tests/device/sysroot_build.sh <source folder> <work folder> [<toolchain root>]
# The work folder is made afresh, and removed again when every check passes.
# Tools come from the environment: CMAKE, CMAKE_GENERATOR and MAKE_PROGRAM,
# CC (the cross C compiler), READELF (the cross readelf), PKG_CONFIG, QEMU_PPC,
# PYTHON (for the library's needs, read by tests/tools/interface_needed.py).
set -eu
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 <source folder> <work folder> [<toolchain root>]" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
root=${3:-/usr/powerpc-linux-gnu}
: "${CMAKE:=cmake}" "${CC:=powerpc-linux-gnu-gcc}" "${READELF:=powerpc-linux-gnu-readelf}"
: "${PKG_CONFIG:=pkg-config}" "${QEMU_PPC:=qemu-ppc}" "${PYTHON:=python3}"
for tool in "$CMAKE" "$CC" "$READELF" "$PKG_CONFIG" "$QEMU_PPC" "$PYTHON"; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool not found (see the ppc32 row of the README's prerequisites)" >&2
    exit 1
  fi
done
make_program=""
if [ -n "${MAKE_PROGRAM:-}" ]; then
  make_program="-DCMAKE_MAKE_PROGRAM=$MAKE_PROGRAM"
fi

rm -rf "$2"
mkdir -p "$2"
work=$(cd "$2" && pwd)
sysroot=$work/sysroot
build=$work/build
toolchain=$source_dir/cmake/powerpc-linux-gnu-sysroot.cmake
CC=$CC sh "$source_dir/tests/device/make_sysroot.sh" "$sysroot" "$root"

# Flags as an embedded build passes them: hardening, debug information for
# the build system's own stripping, the build's folders mapped out of that
# information (the last map that matches wins, so the innermost folder comes
# last), and a hash style other than the toolchain's default, so that lost
# flags show in the library.
maps="-ffile-prefix-map=$source_dir=/usr/src/debug/plovikutils"
maps="$maps -ffile-prefix-map=$work=/usr/src/debug/plovikutils-build"
maps="$maps -ffile-prefix-map=$sysroot="
CFLAGS="-O2 -g -fstack-protector-strong $maps" CXXFLAGS="-O2 -g -fstack-protector-strong $maps" \
LDFLAGS="-Wl,-O1 -Wl,--hash-style=both" \
  "$CMAKE" -S "$source_dir" -B "$build" $make_program -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DPLOVIKUTILS_SYSROOT="$sysroot" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=Release \
  -DPLOVIKUTILS_BUILD_EXAMPLES=OFF \
  -DPLOVIKUTILS_PRINT_SERVICE_LIB="$sysroot/usr/lib/libcmdprt.so" \
  -DPLOVIKUTILS_PRINT_SERVICE_INCLUDE_DIR="$sysroot/usr/include" \
  -DPLOVIKUTILS_INSTALL_STAND_IN=OFF -DPLOVIKUTILS_ORIGIN_RUNPATH=OFF >"$work/configure.log"
"$CMAKE" --build "$build" >"$work/build.log"
DESTDIR=$sysroot "$CMAKE" --install "$build" >"$work/install.log"

status=0
fail() {
  echo "FAILED: $*" >&2
  status=1
}

lib=$(ls "$sysroot"/usr/lib/libplovikutils.so.*.*.*)
dynamic=$("$READELF" --dynamic --wide "$lib")
if echo "$dynamic" | grep -E '\((RPATH|RUNPATH)\)'; then
  fail "the staged library has a run path"
fi
"$PYTHON" "$source_dir/tests/tools/interface_needed.py" --readelf "$READELF" --library "$lib" \
  --allowed libc.so.6 --print-service "$sysroot/usr/lib/libcmdprt.so" \
  || fail "the staged library's needs"
if ! "$READELF" --dyn-syms --wide "$lib" | grep -q ' UND __stack_chk_fail@'; then
  fail "CXXFLAGS did not reach the library: no stack protector"
fi
if ! echo "$dynamic" | grep -q '(HASH)'; then
  fail "LDFLAGS did not reach the library: no sysv hash table (--hash-style=both)"
fi
sections=$("$READELF" --section-headers --wide "$lib")
for section in .symtab .debug_info; do
  echo "$sections" | grep -qF " $section " || fail "the staged library lacks $section: stripped"
done
for file in "$lib" "$sysroot"/usr/lib/pkgconfig/plovikutils.pc \
            "$sysroot"/usr/lib/cmake/plovikutils/*.cmake; do
  for path in "$source_dir" "$work" "$sysroot"; do
    if grep -qF "$path" "$file"; then
      fail "${file#"$sysroot"/} names $path"
    fi
  done
done

# The .pc file names the prefix the library was installed to, not the
# staging folder: pkg-config puts the sysroot in front of it.
pc_file=$sysroot/usr/lib/pkgconfig/plovikutils.pc
if ! grep -qx 'prefix=/usr' "$pc_file"; then
  fail "the staged .pc file does not name the prefix /usr: $(grep '^prefix=' "$pc_file")"
fi

# Programs against the staging tree, as the build system's next package:
# through pkg-config under PKG_CONFIG_SYSROOT_DIR, with pkgconf's own sysroot
# rules and with freedesktop's (PKG_CONFIG_FDO_SYSROOT_RULES, which
# freedesktop's pkg-config ignores, following those anyway). Every -I and -L
# it gives lies in the sysroot, and a static link is told the print service.
caller=$source_dir/tests/interface/caller
programs=""
for rules in own freedesktop; do
  fdo=""
  if [ $rules = freedesktop ]; then fdo=1; fi
  pc() {
    env -u PKG_CONFIG_PATH ${fdo:+PKG_CONFIG_FDO_SYSROOT_RULES=1} PKG_CONFIG_SYSROOT_DIR="$sysroot" \
      PKG_CONFIG_LIBDIR="$sysroot/usr/lib/pkgconfig:$sysroot/usr/share/pkgconfig" \
      "$PKG_CONFIG" "$@"
  }
  pc_flags=$(pc --cflags --libs plovikutils)
  for flag in $pc_flags; do
    case $flag in
      -I"$sysroot"/* | -L"$sysroot"/* | -[!IL]*) ;;
      *) fail "pkg-config ($rules sysroot rules) gives $flag, outside the sysroot" ;;
    esac
  done
  case " $(pc --static --libs plovikutils) " in
    *" -lplovikutils "*"-lcmdprt "*) ;;
    *) fail "pkg-config --static --libs ($rules sysroot rules) names no -lcmdprt after -lplovikutils" ;;
  esac
  "$CC" --sysroot="$sysroot" -std=c99 -Wall -Wextra -Wpedantic -Werror "$caller/caller.c" \
    $pc_flags -o "$work/caller_pc_$rules"
  programs="$programs $work/caller_pc_$rules"
done
"$CMAKE" -S "$caller" -B "$work/caller-build" $make_program \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPLOVIKUTILS_SYSROOT="$sysroot" \
  -DEXPECTED_PREFIX="$sysroot" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/caller.log"
"$CMAKE" --build "$work/caller-build" >>"$work/caller.log"
want="10.0.0.0/8 via 192.168.1.1:1f"
for program in $programs "$work/caller-build/caller"; do
  if "$READELF" --dynamic --wide "$program" | grep -E '\((RPATH|RUNPATH)\)'; then
    fail "${program#"$work"/} has a run path"
  fi
  if ! output=$(env -u LD_LIBRARY_PATH "$QEMU_PPC" -L "$sysroot" "$program" 2>&1); then
    fail "${program#"$work"/} under qemu-ppc -L <sysroot>: $output"
  elif [ "$output" != "$want" ]; then
    fail "${program#"$work"/} printed \"$output\", not \"$want\""
  fi
done

if [ $status -eq 0 ]; then
  echo "staged in a sysroot as an embedded build does: no run path, only libc.so.6 and the" \
       "print service needed, the build's flags in, unstripped, no build or staging path;" \
       "the .pc file names /usr; programs built through pkg-config (under both sysroot" \
       "rules) and CMake run with the sysroot alone"
  rm -rf "$work"
fi
exit $status
