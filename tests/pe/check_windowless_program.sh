#!/usr/bin/env bash
# Checks that each given program can show nothing: the GUI subsystem (no
# console window opens, even under CREATE_NEW_CONSOLE), no USER32 import (it
# cannot create a window or a message box) and no WINHTTP import (it is
# loaded at run time from the system folder, never from the temporary folder
# the reporting tool runs in).
# Usage: check_windowless_program.sh <program.exe>...
set -u
pe_image="$(dirname "$0")/pe_image.py"
failures=0
fail() {
  echo "FAIL  $1"
  failures=$((failures + 1))
}

for exe in "$@"; do
  name=$(basename "$exe") headers="" table=""
  if ! headers=$(python3 "$pe_image" headers "$exe" 2>&1) ||
     ! table=$(python3 "$pe_image" imports "$exe" 2>&1); then
    fail "$name: pe_image.py could not read it: $headers $table"
    continue
  fi
  imports=$(cut -d' ' -f1 <<<"$table" | tr 'A-Z' 'a-z' | uniq)
  [ -n "$imports" ] || { fail "$name: no imports found"; continue; }
  if grep -qx 'subsystem 2' <<<"$headers"; then
    echo "ok    $name: GUI subsystem"
  else
    fail "$name: not the GUI subsystem ($(grep subsystem <<<"$headers"))"
  fi
  for dll in user32.dll winhttp.dll; do
    if grep -qx "$dll" <<<"$imports"; then
      fail "$name imports $dll"
    else
      echo "ok    $name does not import $dll"
    fi
  done
done

[ "$#" -gt 0 ] || fail "no program given"
exit $((failures > 0))
