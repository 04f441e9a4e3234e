#!/bin/bash
# Writes the sample payload files of product/manifest.toml into this folder:
# every plain-string entry of its payload list (programs the build makes and
# entries without content are not files here). The content is deterministic:
# running the script again gives the same bytes. The files are committed; the
# build needs only them, not this script.
#
#   text files (.ini .cfg .inf .json .xml .txt): a few lines naming the file
#   other files: a line naming the file, then 200..599 pseudo-random bytes
#                seeded from the file's name
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
manifest="$here/../manifest.toml"

# Start from an empty tree so renamed entries leave no stale files.
find "$here" -mindepth 1 -type f ! -name make_files.sh -delete
find "$here" -mindepth 1 -type d -empty -delete

payload_paths() {
    sed -n '/^payload = \[/,/^\]/p' "$manifest" |
        sed -n 's/^[[:space:]]*"\([^"]*\)",.*/\1/p'
}

seed_of() { printf '%s' "$1" | cksum | cut -d' ' -f1; }

write_text() {
    local path=$1
    case "$path" in
        *.json) printf '{\n  "file": "%s",\n  "product": "kavrin",\n  "sample": true\n}\n' "$path" ;;
        *.xml) printf '<?xml version="1.0" encoding="utf-8"?>\n<!-- kavrin sample payload: %s -->\n<Window name="%s" />\n' "$path" "$path" ;;
        *.txt) printf 'kavrin sample payload: %s\nThis text stands in for the product'"'"'s own file.\n' "$path" ;;
        *) printf '; kavrin sample payload: %s\n[file]\nname=%s\n' "$path" "$path" ;;
    esac
}

# 16-bit linear congruential generator; every product stays below 2^23, so
# any awk computes it exactly.
write_binary() {
    local path=$1 seed size
    seed=$(seed_of "$path")
    size=$((200 + seed % 400))
    printf 'kavrin sample payload: %s\n' "$path"
    printf "$(awk -v s="$((seed % 65537))" -v n="$size" 'BEGIN {
        for (i = 0; i < n; i++) { s = (s * 75 + 74) % 65537; printf "\\%03o", s % 256 }
    }')"
}

count=0
while IFS= read -r path; do
    mkdir -p "$here/$(dirname "$path")"
    case "$path" in
        *.ini | *.cfg | *.inf | *.json | *.xml | *.txt) write_text "$path" ;;
        *) write_binary "$path" ;;
    esac >"$here/$path"
    count=$((count + 1))
done < <(payload_paths)
echo "make_files.sh: wrote $count files under $here"
