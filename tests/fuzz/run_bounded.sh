#!/usr/bin/env bash
# Runs one fuzzer for a bounded number of inputs from its seed folders, which
# it only reads: the inputs it finds go to a scratch folder removed afterwards, a
# crashing input to <artifacts>/ (the command to replay it is printed).
# Exit status: the fuzzer's (0 when nothing broke).
# Usage: run_bounded.sh <fuzzer> <inputs> <artifacts folder> <seed folder>...
set -u
fuzzer=$1 runs=$2 artifacts=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"
# A fixed seed and a number of inputs, not a time: the bounded run tries the
# same inputs on every machine, fast or slow (the time limit only guards
# against a hang).
"$fuzzer" -runs="$runs" -max_total_time=120 -seed=1 -print_final_stats=1 -artifact_prefix="$artifacts/" \
  "$work" "$@" 2>&1 | grep -vE '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)'
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || echo "run_bounded.sh: $(basename "$fuzzer") failed; replay with: $fuzzer $artifacts/crash-..." >&2
exit "$status"
