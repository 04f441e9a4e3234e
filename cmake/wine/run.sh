#!/usr/bin/env bash
# Runs one Windows program under Wine in the prefix of the current test run
# (CMAKE_CROSSCOMPILING_EMULATOR of the Windows trees). Exits with its exit code.
#
# The program's output goes through a file: a process it leaves behind (a
# started product, a program that hung) then holds that file and not the
# test runner's pipe, which would keep the test waiting for its time limit.
#
# Under the emulated 32-bit Wine a failed run is run once more, with both
# outputs printed: there, a new process very rarely hangs while it starts
# (seen once in several hundred starts), leaving its parent waiting in
# CreateProcess. A real fault fails both runs.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"
if [ ! -d "$WINEPREFIX" ]; then
  echo "run.sh: no Wine prefix in $KAVRIN_WINE_ROOT (run the wine_prefix fixture first)" >&2
  exit 125
fi
output=$(mktemp "${TMPDIR:-/tmp}/kavrin-run.XXXXXX")
trap 'rm -f "$output"' EXIT

run_once() {
  "$WINE" "$@" >"$output" 2>&1 </dev/null
  local code=$?
  cat "$output"
  return $code
}

run_once "$@"
code=$?
if [ "$code" -ne 0 ] && [ -n "${KAVRIN_WINE32_DIST:-}" ]; then
  echo "run.sh: exit $code under the emulated 32-bit Wine; running it once more"
  run_once "$@"
  code=$?
fi
exit $code
