#!/usr/bin/env bash
# Inspects the shipped 32-bit installer (it cannot run on our machines): a
# PE32 GUI program for i386 that asks for administrator rights, lists Windows 7
# to 11 as supported, carries its version, icon 128, the reporting tool and
# its payload, needs no mingw runtime DLLs, keeps its import address table
# read-only once loaded, and keeps its code and data (everything outside
# .rsrc) within the budget.
# Usage: check_shipped_installer.sh <kavrin_setup.exe> <the generated payload.rc>
set -u
. "$(dirname "$0")/../../scripts/lib/pe_size.sh"
exe=$1
expected_payload=$(grep -cE '^[0-9]+ IKV ' "$2")
failures=0
check() {  # check <description> <command...>
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    echo "ok    $what"
  else
    echo "FAIL  $what"
    failures=$((failures + 1))
  fi
}

headers=$(python3 "$KAVRIN_PE_IMAGE" headers "$exe")
resources=$(i686-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null)
has() { grep -qE -- "$1" <<<"$2"; }

check "PE32 for i386" has '^machine 014c$' "$headers"
check "optional header magic 010b (PE32)" has '^magic 010b$' "$headers"
check "GUI subsystem" has '^subsystem 2$' "$headers"
check "manifest asks for administrator rights" has 'level=""requireAdministrator""' "$resources"
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
          1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  check "manifest lists supported OS {$os}" has "supportedOS Id=\"\"\\{$os\\}\"\"" "$resources"
done
check "version resource" has '^1 VERSIONINFO' "$resources"
check "icon group 128" has '^128 14' "$resources"
check "reporting tool EXE 3001" has '^3001 "EXE"' "$resources"
payload=$(grep -cE '^[0-9]+ "IKV"' <<<"$resources")
check "payload resources: $payload, expected $expected_payload" test "$payload" -eq "$expected_payload"
dlls=$(python3 "$KAVRIN_PE_IMAGE" imports "$exe" | cut -d' ' -f1 | tr 'A-Z' 'a-z' | uniq)
check "no mingw runtime DLLs (imports: $(echo $dlls))" \
  bash -c "! grep -qE 'libstdc|libgcc|libwinpthread' <<<\"$dlls\""
# The installer has its own entry point and memory functions and needs no C
# library: a call that slips in (a memcpy the compiler makes of a copy loop,
# a printf left from debugging) would bring msvcrt.dll and its import table
# back, and the size check above would only see the bytes, not the cause.
check "nothing from msvcrt.dll" bash -c "! grep -qx 'msvcrt.dll' <<<\"$dlls\""

iat=$(python3 "$KAVRIN_PE_IMAGE" iat "$exe")
check "import address table in a read-only section ($iat)" has ' read-only$' "$iat"

stub=$(outside_rsrc "$exe")
check "$stub bytes outside .rsrc, under $KAVRIN_STUB_BUDGET" test "$stub" -lt "$KAVRIN_STUB_BUDGET"

[ "$failures" -eq 0 ] && echo "All checks passed." || echo "$failures check(s) failed."
exit $((failures > 0))
