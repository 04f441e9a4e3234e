# Sourced by bench/size and tests/pe/check_shipped_installer.sh: the bytes of a
# PE file that lie outside its .rsrc section (code, data, headers: the stub).

# Little-endian unsigned integer of $3 bytes at offset $2 of file $1.
le() { od -An -t u"$3" -j "$2" -N "$3" --endian=little "$1" | tr -d ' '; }

# Bytes of file $1 outside its .rsrc section.
outside_rsrc() {
  local file=$1 pe sections optional table i name raw rsrc=0
  pe=$(le "$file" 60 4)
  sections=$(le "$file" $((pe + 6)) 2)
  optional=$(le "$file" $((pe + 20)) 2)
  table=$((pe + 24 + optional))
  for ((i = 0; i < sections; i++)); do
    name=$(dd if="$file" bs=1 skip=$((table + 40 * i)) count=8 2>/dev/null | tr -d '\0')
    raw=$(le "$file" $((table + 40 * i + 16)) 4)
    [ "$name" = ".rsrc" ] && rsrc=$raw
  done
  echo $(( $(stat -c %s "$file") - rsrc ))
}

# The budget of the shipped i686 installer outside .rsrc, wizard included
# (NSIS's 32-bit stub with plain dialogs is 88,064 bytes).
KAVRIN_STUB_BUDGET=81920
