#!/usr/bin/env bash
# Derives a manifest whose payload is the source manifest's plus extra files:
# writes <folder>/manifest.toml, and links every top-level item of the source
# manifest's payload/ folder into <folder>/payload/, where the manifest
# compiler looks for plain payload entries. The extra files must already be in
# <folder>/payload/ under the given paths.
# Usage: big_manifest.sh <source manifest> <folder> <extra path>...
set -euo pipefail
source_manifest=$(realpath "$1")
folder=$(realpath "$2")
shift 2
source_payload=$(dirname "$source_manifest")/payload

for item in "$source_payload"/*; do
  link="$folder/payload/$(basename "$item")"
  if [ -e "$link" ] && [ ! -L "$link" ]; then
    echo "big_manifest.sh: $link is both a payload item of $source_manifest and an extra file" >&2
    exit 1
  fi
  ln -sfn "$item" "$link"
done

# The extra entries go right after "payload = [", which is valid TOML whether
# the array spans lines or not; their order does not matter here.
extra=
for path in "$@"; do
  [ -f "$folder/payload/$path" ] || { echo "big_manifest.sh: $folder/payload/$path missing" >&2; exit 1; }
  extra+=" \"$path\","
done
pattern='^([[:space:]]*payload[[:space:]]*=[[:space:]]*\[)'
if [ "$(grep -cE "$pattern" "$source_manifest")" != 1 ]; then
  echo "big_manifest.sh: $source_manifest has no single line starting 'payload = ['" >&2
  exit 1
fi
sed -E "s|$pattern|\\1$extra|" "$source_manifest" > "$folder/manifest.toml.new"
# Rewrite only on a change, so the build does not run again for nothing.
if cmp -s "$folder/manifest.toml.new" "$folder/manifest.toml"; then
  rm "$folder/manifest.toml.new"
else
  mv "$folder/manifest.toml.new" "$folder/manifest.toml"
fi
