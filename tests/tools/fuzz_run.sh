#!/bin/sh
# Runs one harness for SECONDS on a fresh copy of its seed corpus, so the
# committed seeds stay as they are. A crashing input is kept in
# WORK_DIR/artifacts/ and fails the test.
# Usage: fuzz_run.sh HARNESS SEEDS WORK_DIR SECONDS
set -eu
[ $# -eq 4 ] || { sed -n 5p "$0" >&2; exit 2; }
harness=$1 seeds=$2 work_dir=$3 seconds=$4
rm -rf "$work_dir"
mkdir -p "$work_dir/artifacts" "$work_dir/corpus"
cp -R "$seeds/." "$work_dir/corpus/"
if ! "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$work_dir/artifacts/" "$work_dir/corpus"; then
  echo "$harness failed; input kept:" "$work_dir"/artifacts/*
  exit 1
fi
