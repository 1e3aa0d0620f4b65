#!/bin/sh
# Makes a staging sysroot for a trial of the device build on a development
# host, laid out as an embedded build system's (merged /usr): the C library
# and headers of Debian's powerpc-linux-gnu cross toolchain, and the stand-in
# print service built and installed as the platform's own package would be.
#   tests/device/make_sysroot.sh <new sysroot folder> [<toolchain root>]
set -eu
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <new sysroot folder> [<toolchain root, /usr/powerpc-linux-gnu>]" >&2
  exit 2
fi
sysroot=$1
root=${2:-/usr/powerpc-linux-gnu}
cc=${CC:-powerpc-linux-gnu-gcc}
platform=$(cd "$(dirname "$0")/../../platform" && pwd)
if [ -e "$sysroot" ]; then
  echo "$sysroot exists already" >&2
  exit 1
fi
if [ ! -e "$root/lib/libc.so.6" ]; then
  echo "no C library in $root/lib (Debian package g++-powerpc-linux-gnu)" >&2
  exit 1
fi

mkdir -p "$sysroot/usr"
cp -R "$root/include" "$sysroot/usr/include"
cp -R "$root/lib" "$sysroot/usr/lib"
ln -s usr/lib "$sysroot/lib"
# The toolchain's linker scripts name its own folder; in the sysroot they
# name the sysroot's, which the linker reads below the sysroot.
for file in "$sysroot"/usr/lib/*.so; do
  if [ ! -L "$file" ] && grep -q '^/\* GNU ld script' "$file"; then
    sed "s|$root/lib/|/usr/lib/|g" "$file" >"$file.new"
    mv "$file.new" "$file"
  fi
done

# The platform's print service, as its package installs it.
"$cc" --sysroot="$sysroot" -std=c99 -O2 -fPIC -shared -Wl,-soname,libcmdprt.so.1 \
  -I"$platform/include" "$platform/cmd_prt.c" -o "$sysroot/usr/lib/libcmdprt.so.1.0.0"
ln -s libcmdprt.so.1.0.0 "$sysroot/usr/lib/libcmdprt.so.1"
ln -s libcmdprt.so.1 "$sysroot/usr/lib/libcmdprt.so"
cp "$platform/include/cmd_prt.h" "$sysroot/usr/include/cmd_prt.h"
