#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says:
# lists each file clang-format would change and fails when there is one.
# The checks' fixtures are left as they are (tests/style/tree_files.sh): the
# include check's names line numbers, and this check's own is unformatted.
# Usage: check_format.sh <clang-format> <source root>
set -u
clang_format=${1:?usage: check_format.sh <clang-format> <source root>}
root=${2:?usage: check_format.sh <clang-format> <source root>}
here=$(cd "$(dirname "$0")" && pwd)
cd "$root" || exit 2

# shellcheck source=tree_files.sh
. "$here/tree_files.sh"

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
