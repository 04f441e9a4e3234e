#!/usr/bin/env bash
# The CTest fixture of one Wine machine of a test run (KAVRIN_WINE_ROOT):
#   machine.sh setup     the 32-bit Wine first when KAVRIN_WINE32_DIST
#                        names one (made once, kept), then a fresh prefix and
#                        display, and the small drive S: where mounting is allowed
#   machine.sh teardown  ends them
set -eu
here=$(cd "$(dirname "$0")" && pwd)
small_drive="$here/../../tests/win/small_drive.sh"
case "${1:-}" in
  setup)
    if [ -n "${KAVRIN_WINE32_DIST:-}" ]; then "$here/../wine32/setup.sh"; else "$here/setup.sh"; fi
    "$small_drive" setup
    ;;
  teardown)
    "$small_drive" teardown
    "$here/teardown.sh"
    ;;
  *)
    echo "usage: machine.sh setup|teardown" >&2
    exit 64
    ;;
esac
