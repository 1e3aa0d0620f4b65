#!/bin/sh
# Every page in PAGES_DIR passes mandoc's lint at warning level and groff's
# mdoc formatting with all warnings on, both without a word.
#   man_lint.sh PAGES_DIR
for tool in mandoc groff; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (Debian package $tool)" >&2; exit 1; }
done
set -- "$1"/*.3
[ -e "$1" ] || { echo "no pages: $1" >&2; exit 1; }
failed=0
for page in "$@"; do
  # -z formats and drops the result, so only diagnostics are left.
  for run in "mandoc -T lint -W warning" "groff -mandoc -ww -z"; do
    said=$($run "$page" 2>&1) && [ -z "$said" ] || { echo "$run $page: $said" >&2; failed=1; }
  done
done
exit $failed
