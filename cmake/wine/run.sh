#!/usr/bin/env bash
# Runs one Windows program under Wine in the prefix of the current test run
# (CMAKE_CROSSCOMPILING_EMULATOR of the Windows trees). Exits with its exit code.
#
# The program's output goes through a file: a process it leaves behind (a
# started product, a program that hung) then holds that file and not the
# test runner's pipe, which would keep the test waiting for its time limit.
#
# A failed GoogleTest program is run once more with only the cases that did
# not pass (--gtest_filter), and both outputs are printed: under Wine a new
# process very rarely fails to start while the machine is loaded. Under the
# emulated 32-bit Wine it hangs in its parent's CreateProcess (seen once in
# several hundred starts); under wine64 CreateProcessW has failed once in a
# full run with both trees' tests at once (not seen in 500 runs of that
# test's cases alone, loaded or not). A real fault fails both runs.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"
if [ ! -d "$WINEPREFIX" ]; then
  echo "run.sh: no Wine prefix in $KAVRIN_WINE_ROOT (run the wine_prefix fixture first)" >&2
  exit 125
fi
output=$(mktemp "${TMPDIR:-/tmp}/kavrin-run.XXXXXX")
trap 'rm -f "$output"' EXIT

# A test that listens on the fixed loopback ports (KAVRIN_LOOPBACK_PORTS set
# by the tree) holds this machine's lock on them while it runs: the ports are
# the machine's, and the two trees' test runs are separate ctest processes,
# whose own resource locks do not see each other. The program gets no copy
# of the lock's descriptor, so a process it leaves behind cannot hold it.
if [ -n "${KAVRIN_LOOPBACK_PORTS:-}" ]; then
  exec 9>"${TMPDIR:-/tmp}/kavrin-loopback-ports.lock"
  flock 9
fi

run_once() {
  "$WINE" "$@" >"$output" 2>&1 </dev/null 9>&-
  local code=$?
  cat "$output"
  return $code
}

# The GoogleTest filter that leaves out every case the last run passed or
# skipped (so a case cut short by a crash runs again too); nothing when the
# output is not a GoogleTest program's.
filter_of_unpassed() {
  grep -q '^\[==========\] Running' "$output" || return 0
  local passed
  passed=$(tr -d '\r' <"$output" | sed -n -E 's/^\[ +(OK|SKIPPED) +\] ([^ ]+) \([0-9]+ ms\)$/\2/p' | paste -sd: -)
  echo "--gtest_filter=-${passed}"
}

run_once "$@"
code=$?
if [ "$code" -ne 0 ]; then
  filter=$(filter_of_unpassed)
  echo "run.sh: exit $code; running ${filter:+the cases that did not pass }once more${filter:+ ($filter)}"
  run_once "$@" ${filter:+"$filter"}
  code=$?
fi
exit $code
