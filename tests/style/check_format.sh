#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says:
# lists each file clang-format would change and fails when there is one.
# Two fixtures are left as they are: the include check's (tests/layers/upward,
# its test names line numbers) and this check's own (tests/style/unformatted).
# Usage: check_format.sh <clang-format> <source root>
set -u
clang_format=${1:?usage: check_format.sh <clang-format> <source root>}
root=${2:?usage: check_format.sh <clang-format> <source root>}
cd "$root" || exit 2

folders=()
for folder in engine platform skin wizard startup reporter uninstaller tools tests bench product; do
  [ -d "$folder" ] && folders+=("$folder")
done

files=()
while IFS= read -r -d '' file; do
  files+=("$file")
done < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -not -path 'tests/layers/upward/*' \
              -not -path 'tests/style/unformatted/*' -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ files found under $root"
  exit 2
fi

# One clang-format run over every file: it names each place it would change
# as "<file>:<line>:<column>: error: code should be clang-formatted". Any
# other failure (no .clang-format, a file it cannot read) fails the check.
report=$("$clang_format" --style=file --dry-run -Werror "${files[@]}" 2>&1)
status=$?
unformatted=0
while IFS= read -r file; do
  [ -n "$file" ] || continue
  echo "not formatted: $file (run: $clang_format -i --style=file $file)"
  unformatted=$((unformatted + 1))
done < <(sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' <<<"$report" | uniq)

if [ "$unformatted" -ne 0 ]; then
  echo "$unformatted of ${#files[@]} files differ from .clang-format"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "$clang_format failed: $report"
  exit 2
fi
echo "all ${#files[@]} C++ files follow .clang-format"
