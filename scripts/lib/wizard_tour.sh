#!/usr/bin/env bash
# Screenshots of the real wizard, taken from the running installer under Wine,
# and an express install by mouse that ends with the product started.
#
#   scripts/lib/wizard_tour.sh <output folder>
#
# Runs the win64 tree's wizard_tour program (it builds nothing: build the
# tree first) in a fresh Wine prefix with a virtual display and, when this
# machine allows mounting one, a small drive S: for the disk-space notice.
# Writes one PNG per page or dialog into the output folder, plus index.png.
# KAVRIN_BUILD_DIR names another win64 tree (default: build/win64).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -eq 1 ] || { echo "usage: scripts/lib/wizard_tour.sh <output folder>" >&2; exit 64; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
build=${KAVRIN_BUILD_DIR:-$root/build/win64}
tour="$build/bin/wizard_tour.exe"
[ -f "$tour" ] || { echo "wizard_tour.sh: $tour not built (cmake --build --preset win64)" >&2; exit 1; }

export KAVRIN_WINE_ROOT="$root/build/wizard-tour-wine"
"$root/cmake/wine/setup.sh" >/dev/null
"$root/tests/win/small_drive.sh" setup >/dev/null
work=$(mktemp -d)
trap '"$root/tests/win/small_drive.sh" teardown; "$root/cmake/wine/teardown.sh"; rm -rf "$work" "$KAVRIN_WINE_ROOT"' EXIT
. "$root/cmake/wine/env.sh"

shots="$work/shots"
mkdir -p "$shots"
status=0
"$WINE64" "$tour" "$("$WINE64" winepath -w "$shots" 2>/dev/null)" 2>/dev/null | tr -d '\r' || status=$?
[ -f "$shots/wizard.txt" ] || { echo "wizard_tour.sh: the tour wrote nothing (exit $status)" >&2; exit 1; }

rm -f "$out"/*.png
count=0
while read -r name; do
  name=${name%$'\r'}
  [ -n "$name" ] || continue
  convert "$shots/$name.bmp" -strip "$out/$name.png"
  count=$((count + 1))
done < "$shots/wizard.txt"
# One sheet, each shot centred in a cell of the page's size with its margin.
mkdir -p "$work/cells"
for shot in "$out"/wizard-*.png; do
  convert "$shot" -background '#343a40' -gravity center -extent 574x424 "$work/cells/$(basename "$shot")"
done
(cd "$work/cells" && montage -label '%t' -font DejaVu-Sans -pointsize 14 -background '#23272b' -fill '#e8ecef' \
  -geometry '+8+8' -tile 3x wizard-*.png "$out/index.png") 2>/dev/null || true
echo "wizard: $count screenshots in $out (exit $status)"
[ "$status" -eq 0 ]
