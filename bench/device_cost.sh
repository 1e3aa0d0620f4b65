#!/usr/bin/env bash
# Instructions per call of the address texts and their baselines on the
# device's ISA: runs the ppc32 build's device_cost driver under qemu-ppc with
# the instruction-counting plugin and prints a Markdown table.
#
#   cmake --workflow --preset ppc32 && bench/device_cost.sh
#
# Per call = (count at N2 - count at N1) / (N2 - N1), minus the same for the
# empty loop, so start-up and the loader cancel out. Both N are whole passes
# over the 64 inputs, so every input weighs the same. The counts are exact:
# two runs of one build give the same table.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${PLOVIKUTILS_PPC32_BUILD:-build/ppc32}
plugin_source=${PLOVIKUTILS_ICOUNT_PLUGIN:-../shared/tools/qemu-icount/plugin.c}
plugin=build/libicount.so
driver=$build/bench/device_cost
n1=1024
n2=3072

[ -x "$driver" ] || { echo "no $driver: run cmake --workflow --preset ppc32 first" >&2; exit 1; }
if [ ! -e "$plugin" ] || [ "$plugin_source" -nt "$plugin" ]; then
  mkdir -p build
  gcc -O2 -shared -fPIC -fvisibility=hidden -o "$plugin" "$plugin_source"
fi

run() {
  env -i qemu-ppc -L /usr/powerpc-linux-gnu \
    -E LD_LIBRARY_PATH="$build/src:$build/platform" "$@"
}

count() {
  run -plugin "$plugin,mode=tb" -d plugin "$driver" "$1" "$2" 2>&1 >/dev/null |
    sed -n 's/^insns: //p'
}

# Instructions per call in hundredths, loop included.
loop_cost() {
  local a b
  a=$(count "$1" $n1)
  b=$(count "$1" $n2)
  echo $(( (b - a) * 100 / (n2 - n1) ))
}

empty=$(loop_cost empty)
declare -A cost
while read -r op baseline; do
  [ "$op" = empty ] && continue
  cost[$op]=$(( $(loop_cost "$op") - empty ))
done < <(run "$driver" list)

hundredths() { printf '%d.%02d' $(($1 / 100)) $(($1 % 100)); }

echo "| operation | instructions | baseline | instructions | ratio |"
echo "|---|---|---|---|---|"
while read -r op baseline; do
  [ "$baseline" = - ] && { [[ $op == *snprintf* || $op == *ntop* || $op == empty ]] && continue; }
  if [ "$baseline" = - ]; then
    echo "| $op | $(hundredths "${cost[$op]}") | | | |"
  else
    ratio=$(( cost[$baseline] * 10 / cost[$op] ))
    echo "| $op | $(hundredths "${cost[$op]}") | $baseline | $(hundredths "${cost[$baseline]}") | $((ratio / 10)).$((ratio % 10))x |"
  fi
done < <(run "$driver" list)
