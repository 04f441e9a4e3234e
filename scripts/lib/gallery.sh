#!/usr/bin/env bash
# Screenshots of every skinned control and painter, on real windows under Wine.
#
#   scripts/lib/gallery.sh <output folder>
#
# Runs the gallery program of the win64 tree (it builds nothing: build the
# tree first) in a fresh Wine prefix with a virtual display, and writes one
# PNG per look into the output folder (normal and hover, checked and
# unchecked, the progress bar at several ticks, every dialog with its
# cut-corner region), plus index.png, all of them on one sheet.
# KAVRIN_BUILD_DIR names another win64 tree (default: build/win64).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -eq 1 ] || { echo "usage: scripts/lib/gallery.sh <output folder>" >&2; exit 64; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
build=${KAVRIN_BUILD_DIR:-$root/build/win64}
gallery="$build/bin/kavrin_skin_gallery.exe"
[ -f "$gallery" ] || { echo "gallery.sh: $gallery not built (cmake --build --preset win64)" >&2; exit 1; }

export KAVRIN_WINE_ROOT="$root/build/gallery-wine"
"$root/cmake/wine/setup.sh" >/dev/null
work=$(mktemp -d)
trap '"$root/cmake/wine/teardown.sh"; rm -rf "$work" "$KAVRIN_WINE_ROOT"' EXIT
. "$root/cmake/wine/env.sh"

shots="$work/shots"
mkdir -p "$shots"
status=0
"$WINE64" "$gallery" "$("$WINE64" winepath -w "$shots" 2>/dev/null)" || status=$?
[ -f "$shots/gallery.txt" ] || { echo "gallery.sh: the gallery wrote nothing (exit $status)" >&2; exit 1; }

rm -f "$out"/*.png
count=0
while read -r name; do
  name=${name%$'\r'}
  [ -n "$name" ] || continue
  convert "$shots/$name.bmp" -strip "$out/$name.png"
  count=$((count + 1))
done < "$shots/gallery.txt"
# One sheet with every look, labelled with its file name: each shot centred
# in a cell of the largest shot's size.
mkdir -p "$work/cells"
for shot in "$out"/[0-9]*.png; do
  convert "$shot" -background '#343a40' -gravity center -extent 574x424 "$work/cells/$(basename "$shot")"
done
(cd "$work/cells" && montage -label '%t' -font DejaVu-Sans -pointsize 14 -background '#23272b' -fill '#e8ecef' \
  -geometry '+8+8' -tile 3x [0-9]*.png "$out/index.png") 2>/dev/null || true
echo "gallery: $count screenshots in $out (exit $status)"
[ "$status" -eq 0 ]
