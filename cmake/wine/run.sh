#!/usr/bin/env bash
# Runs one Windows program under Wine in the prefix of the current test run
# (CMAKE_CROSSCOMPILING_EMULATOR of the Windows trees). Exits with its exit code.
#
# The program's output goes through a file: a process it leaves behind (a
# started product, a program that hung) then holds that file and not the
# test runner's pipe, which would keep the test waiting for its time limit.
#
# A failed GoogleTest program is run once more, with only the cases that did
# not pass (--gtest_filter), when its failure is one Wine is known to cause
# now and then, and only then:
# - a process that did not start: under a loaded wine64 CreateProcessW has
#   failed once in a full run (not seen in 500 runs of that test's cases
#   alone); the tests' start helper prints "CreateProcessW error <code>";
# - under QEMU's emulator, any failure: there a new process very rarely hangs
#   in its parent's CreateProcess (seen once in several hundred starts),
#   which shows only as a test's wait running out.
# Both outputs are printed, and a pass on the second run prints
# "run.sh: FLAKY", which scripts/test lists in its summary: a retry is seen,
# never hidden. Any other failure fails at once.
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

# Why the failed run in $output may be run again; nothing when it may not.
retry_reason() {
  if tr -d '\r' <"$output" | grep -q '^CreateProcessW error [0-9]'; then
    echo "a process did not start"
  elif [ "${KAVRIN_WINE32_RUNNER:-}" = qemu ]; then
    echo "the emulator's rare hang in CreateProcess"
  fi
}

run_once "$@"
code=$?
if [ "$code" -ne 0 ]; then
  reason=$(retry_reason)
  filter=$(filter_of_unpassed)
  if [ -n "$reason" ] && [ -n "$filter" ]; then
    echo "run.sh: exit $code ($reason); running the cases that did not pass once more ($filter)"
    run_once "$@" "$filter"
    code=$?
    if [ "$code" -eq 0 ]; then
      echo "run.sh: FLAKY $(basename "$1"): passed on the second run ($reason; $filter)"
    fi
  fi
fi
exit $code
