#!/usr/bin/env bash
# Runs one Windows program under Wine in the prefix of the current test run
# (CMAKE_CROSSCOMPILING_EMULATOR of the Windows trees). Exits with its exit code.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"
if [ ! -d "$WINEPREFIX" ]; then
  echo "run.sh: no Wine prefix in $KAVRIN_WINE_ROOT (run the wine_prefix fixture first)" >&2
  exit 125
fi
exec "$WINE" "$@"
