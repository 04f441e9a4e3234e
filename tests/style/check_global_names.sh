#!/usr/bin/env bash
# Checks the naming rule for variables that live as long as the program
# (ARCHITECTURE.md, "Names"): a variable defined at file scope is named
#   g_lowerCamel   state one file keeps,
#   kUpperCamel    a value nobody changes once it is made,
#   UpperCamel     an object declared extern in a header for the whole program,
#   UPPER_CASE     a name shared with other programs or the pages' messages,
# so a bare lower-case name ("committedRun") is the one form it refuses.
# Our files do not indent inside namespaces, so file scope is column 0.
# Usage: check_global_names.sh <source root>
set -u
root=${1:?usage: check_global_names.sh <source root>}
here=$(cd "$(dirname "$0")" && pwd)
cd "$root" || exit 2

# shellcheck source=tree_files.sh
. "$here/tree_files.sh"

# A definition at column 0: optional storage and cv words, a type (letters,
# digits, ::, <...>, spaces, * and &), the name, optional array bounds, and
# an initializer or the end of the statement. Declarations of functions have
# a parenthesis before the name's end and do not match; statements that
# start with a keyword are left out first.
found=$(awk '
  /^(return|using|typedef|namespace|template|struct|class|enum|union|friend|case|default|public|private|protected|extern|#|\/\/|\}|\{)/ { next }
  match($0, /^((static|inline|thread_local|const|constexpr|volatile) +)*[A-Za-z_][A-Za-z0-9_:<>, ]*[ *&]+[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])* *(=|\{|;)/) {
    head = substr($0, 1, RLENGTH)
    sub(/ *(=|\{|;)$/, "", head)
    sub(/(\[[^]]*\])+$/, "", head)
    n = split(head, words, /[ *&]+/)
    name = words[n]
    if (name ~ /^[a-z]/ && name !~ /^(g_[a-z]|k[A-Z])/) printf "%s:%d: %s\n", FILENAME, FNR, name
  }
' "${files[@]}")

if [ -n "$found" ]; then
  echo "$found" | sed 's/$/ is neither g_lowerCamel, kUpperCamel, UpperCamel nor UPPER_CASE/'
  echo "$(echo "$found" | wc -l) misnamed"
  exit 1
fi
echo "${#files[@]} files: every file-scope variable follows the rule"
