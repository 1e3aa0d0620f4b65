#!/bin/sh
# Runs a page's example program and compares what it prints, byte for byte,
# with the output that the page shows.
#   man_example_run.sh OUTPUT_FILE PAGE COMMAND...   (COMMAND: [emulator] program)
shown=$1
page=$2
shift 2
printed=$(mktemp) || exit 1
trap 'rm -f "$printed"' EXIT
"$@" >"$printed" || { status=$?; cat "$printed"; echo "the example of $page exits with $status" >&2; exit 1; }
diff -u --label "shown by $page" --label "printed" "$shown" "$printed" >&2 ||
  { echo "the example of $page prints other than its page shows" >&2; exit 1; }
