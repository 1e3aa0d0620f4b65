#!/usr/bin/env bash
# Instructions per call of the address texts and their baselines on the
# device's ISA: runs the ppc32 build's device_cost driver under qemu-ppc with
# the instruction-counting plugin, and prints a table.
#
#   cmake --workflow --preset ppc32 && bench/device_cost.sh [OPERATION...]
#
# Per call = (count at N2 - count at N1) / (N2 - N1), minus the same for the
# empty loop: start-up and the loader cancel out. Both N are whole passes over
# the 64 inputs, so every input weighs the same.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${PLOVIKUTILS_PPC32_BUILD:-build/ppc32}
plugin_source=${PLOVIKUTILS_ICOUNT_PLUGIN_SOURCE:-../shared/tools/qemu-icount/plugin.c}
plugin=build/libicount.so
driver=$build/bench/device_cost
n1=1024
n2=3072

[ -x "$driver" ] || { echo "no $driver: run cmake --workflow --preset ppc32 first" >&2; exit 1; }
if [ ! -e "$plugin" ] || [ "$plugin_source" -nt "$plugin" ]; then
  gcc -O2 -shared -fPIC -fvisibility=hidden -o "$plugin" "$plugin_source"
fi

count() {
  env -i qemu-ppc -L /usr/powerpc-linux-gnu \
    -E LD_LIBRARY_PATH="$build/src:$build/platform" \
    -plugin "$plugin,mode=tb" -d plugin "$driver" "$1" "$2" 2>&1 >/dev/null |
    sed -n 's/^insns: //p'
}

# Instructions per call of the loop, in hundredths, without the empty loop.
per_call() {
  local a b
  a=$(count "$1" $n1)
  b=$(count "$1" $n2)
  echo $(( (b - a) * 100 / (n2 - n1) ))
}

empty=$(per_call empty)
if [ $# -gt 0 ]; then
  operations=("$@")
else
  mapfile -t operations < <(env -i qemu-ppc -L /usr/powerpc-linux-gnu \
    -E LD_LIBRARY_PATH="$build/src:$build/platform" "$driver" list | grep -v '^empty$')
fi

printf '| %-30s | %12s |\n' operation 'insns / call'
printf '|%s|%s|\n' "$(printf -- '-%.0s' {1..32})" "$(printf -- '-%.0s' {1..14})"
for op in "${operations[@]}"; do
  cost=$(( $(per_call "$op") - empty ))
  printf '| %-30s | %9d.%02d |\n' "$op" $((cost / 100)) $((cost % 100))
done
