#!/usr/bin/env bash
# Test fixture of the win32 tree: the 32-bit Wine (made once per build
# folder by make_root.sh and kept across runs; native or emulated as its
# probe found), then a fresh 32-bit prefix and a virtual display for this
# run, made as for the 64-bit tree. The win32 tree's programs run through
# cmake/wine/run.sh, which picks that Wine from KAVRIN_WINE32_DIST.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
: "${KAVRIN_WINE32_DIST:?KAVRIN_WINE32_DIST must name the folder of the 32-bit Wine}"
"$here/make_root.sh" "$KAVRIN_WINE32_DIST"
exec "$here/../wine/setup.sh"
