#!/usr/bin/env bash
# Ends the Wine processes and the virtual display of one test run.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"
[ -d "$WINEPREFIX" ] && "$WINESERVER" -k >/dev/null 2>&1
if [ -f "$KAVRIN_WINE_ROOT/xvfb.pid" ]; then
  kill "$(cat "$KAVRIN_WINE_ROOT/xvfb.pid")" 2>/dev/null
  rm -f "$KAVRIN_WINE_ROOT/xvfb.pid" "$KAVRIN_WINE_ROOT/display"
fi
exit 0
