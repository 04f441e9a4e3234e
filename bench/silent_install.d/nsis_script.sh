#!/usr/bin/env bash
# Writes, on stdout, the NSIS script of an installer that installs the same
# files as ours: one line per payload entry on stdin, "<path>TAB<source>"
# (payload_list.py; an empty source is an empty file). The installer is the
# plain NSIS counterpart of our silent install: 64-bit Unicode stub, no
# compression, silent, administrator rights, folder from /D=, and one
# registry value.
# With "zlib", "lzma" or "lzma-solid" as second argument the files are
# compressed (SetCompressor zlib, SetCompressor lzma, SetCompressor /SOLID lzma).
# With --same-steps first, the installer also takes the other steps of our
# silent install (same_steps.py: the start event through the reporting tool
# REPORTER_EXE, the report commands, record, log, links, the registration of
# MANIFEST and the programs ours starts) instead of its one registry value.
# Usage: nsis_script.sh [--same-steps MANIFEST REPORTER_EXE] <output installer>
#                       [zlib|lzma|lzma-solid] < payload.tsv
set -euo pipefail
same_steps=
if [ "${1:-}" = --same-steps ]; then
  [ $# -ge 4 ] || { echo "nsis_script.sh: --same-steps needs MANIFEST REPORTER_EXE" >&2; exit 2; }
  same_steps=$(python3 "$(dirname "$0")/same_steps.py" "$2" "$3")
  shift 3
fi
out_file=$1
case "${2:-}" in
  zlib) compression='SetCompressor zlib' ;;
  lzma) compression='SetCompressor lzma' ;;
  lzma-solid) compression='SetCompressor /SOLID lzma' ;;
  '') compression='SetCompress off' ;;
  *) echo "nsis_script.sh: unknown compression '$2'" >&2; exit 2 ;;
esac

# An NSIS string body: "$" is NSIS's variable mark, so it is doubled. A quote
# cannot appear in a Windows file name, nor usefully in a source path.
nsis_text() {
  case "$1" in *'"'*) echo "nsis_script.sh: a quote in '$1'" >&2; exit 1 ;; esac
  printf '%s' "${1//\$/\$\$}"
}

cat <<HEAD
Unicode true
Target amd64-unicode
$compression
SilentInstall silent
RequestExecutionLevel admin
Name "kavrin benchmark"
OutFile "$(nsis_text "$out_file")"
InstallDir "\$PROGRAMFILES64\\kavrin"
HEAD
if [ -n "$same_steps" ]; then
  printf '%s\n' "$same_steps"
fi
printf '\nSection\n'
[ -z "$same_steps" ] || echo '  !insertmacro SAME_STEPS_BEFORE_FILES'
# "-" names no folder, so the first entry sets the output folder.
out_dir=-
while IFS=$'\t' read -r path source; do
  windows=${path//\//\\}
  name=${windows##*\\}
  dir=
  [ "$name" = "$windows" ] || dir=\\${windows%\\*}
  if [ "$dir" != "$out_dir" ]; then
    printf '  SetOutPath "$INSTDIR%s"\n' "$(nsis_text "$dir")"
    out_dir=$dir
  fi
  if [ -n "$source" ]; then
    printf '  File "/oname=%s" "%s"\n' "$(nsis_text "$name")" "$(nsis_text "$source")"
  else
    # No content: created empty, as our installer does for such entries.
    printf '  FileOpen $0 "$OUTDIR\\%s" w\n  FileClose $0\n' "$(nsis_text "$name")"
  fi
done
if [ -n "$same_steps" ]; then
  echo '  !insertmacro SAME_STEPS_AFTER_FILES'
else
  echo '  WriteRegStr HKLM "SOFTWARE\kavrin_bench" "path" "$INSTDIR"'
fi
echo SectionEnd
