#!/usr/bin/env bash
# Checks a signed installer: osslsigncode accepts its signature and that of
# the reporting tool embedded as "EXE" 3001 (taken out of the installer's
# resources) against the certificate that signed them, and refuses the
# installer once one byte of a payload resource has been flipped.
# Usage: check_signatures.sh <osslsigncode> <certificate.pem> <installer.exe> <payload id>
set -u
tool=$1 cert=$2 exe=$3 payload_id=$4
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check <description> <command...>
  local what=$1
  shift
  if "$@" >"$work/last.log" 2>&1; then
    echo "ok    $what"
  else
    echo "FAIL  $what"
    sed 's/^/      /' "$work/last.log"
    failures=$((failures + 1))
  fi
}
refused() { ! "$@"; }
verify() { "$tool" verify -CAfile "$cert" -in "$1"; }

check "the installer's signature verifies" verify "$exe"
check "the reporting tool is in the installer" python3 "$here/pe_image.py" resource "$exe" EXE 3001 --extract "$work/reporter.exe"
check "the embedded reporting tool's signature verifies" verify "$work/reporter.exe"

# One byte in the middle of a payload resource flipped.
read -r at size < <(python3 "$here/pe_image.py" resource "$exe" IKV "$payload_id" --where)
cp "$exe" "$work/flipped.exe"
python3 - "$work/flipped.exe" $((at + size / 2)) <<'PY'
import sys
path, at = sys.argv[1], int(sys.argv[2])
with open(path, "r+b") as f:
    f.seek(at)
    byte = f.read(1)[0]
    f.seek(at)
    f.write(bytes([byte ^ 0x01]))
PY
check "the installer has changed" refused cmp -s "$exe" "$work/flipped.exe"
check "a flipped payload byte fails the installer's verification" refused verify "$work/flipped.exe"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
