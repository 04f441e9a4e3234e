#!/usr/bin/env bash
# The 32-bit Wine's fallback for a kernel without i386 support, run with
# QEMU forced (KAVRIN_WINE32_QEMU=1) where the tree otherwise runs natively,
# so that the emulated path cannot rot unseen: the loader answers
# --version, and the shipped installer installs silently, every Wine process
# of it (the installer and the programs it starts) in the emulator.
#
#   qemu_fallback.sh <kavrin_setup.exe>
#
# On a machine of its own (KAVRIN_WINE_ROOT, a copy of the tree's booted
# prefix), so the tree's two machines keep their registry and files.
set -u
installer=$1
here=$(cd "$(dirname "$0")" && pwd)
export KAVRIN_WINE32_QEMU=1
export KAVRIN_WINE32_LOG="$KAVRIN_WINE_ROOT.processes"
rm -f "$KAVRIN_WINE32_LOG"
fail() { echo "FAIL  $*"; exit 1; }
trap '"$here/../../cmake/wine/teardown.sh"; rm -rf "$KAVRIN_WINE_ROOT" "$KAVRIN_WINE32_LOG"' EXIT

"$here/../../cmake/wine32/make_root.sh" "$KAVRIN_WINE32_DIST" >/dev/null || fail "make_root.sh failed"
"$here/../../cmake/wine/setup.sh" >/dev/null || fail "no Wine machine"
. "$here/../../cmake/wine/env.sh"
[ "$KAVRIN_WINE32_RUNNER" = qemu ] || fail "KAVRIN_WINE32_QEMU=1 did not choose QEMU (runner: $KAVRIN_WINE32_RUNNER)"

version=$("$WINE" --version 2>&1)
case $version in
  wine-*) echo "ok    --version in QEMU: $version" ;;
  *) fail "--version answered: $version" ;;
esac

folder_unix="$WINEPREFIX/drive_c/qemu fallback"
began=$(date +%s%N)
"$WINE" "$installer" /S x 'C:\qemu fallback' 0 0 </dev/null >/dev/null 2>&1
status=$?
took=$(( ($(date +%s%N) - began) / 1000000 ))
[ "$status" = 2 ] || fail "the silent install exited with $status, not 2"
[ -f "$folder_unix/kavrin.exe" ] || fail "the silent install left no kavrin.exe in C:\\qemu fallback"
[ -f "$folder_unix/uninstall.dat" ] || fail "the silent install left no uninstall.dat"
echo "ok    silent install in QEMU: exit 2, $(find "$folder_unix" -type f | wc -l) files, $took ms"

# Every process went through the emulator: the installer, and at least one
# program it started itself (Tallyman.exe, its post-install step, which the
# installer does not wait for: its start is awaited here, up to 60 s).
for _ in $(seq 1 600); do
  grep -q 'Tallyman\.exe' "$KAVRIN_WINE32_LOG" && break
  sleep 0.1
done
if grep -v '^qemu ' "$KAVRIN_WINE32_LOG"; then fail "the processes above did not run in QEMU"; fi
grep -q 'kavrin_setup\.exe /S' "$KAVRIN_WINE32_LOG" || fail "the installer's start was not logged"
grep -q 'Tallyman\.exe' "$KAVRIN_WINE32_LOG" || fail "no program the installer started ran in QEMU"
echo "ok    $(wc -l < "$KAVRIN_WINE32_LOG") Wine processes started, all in QEMU"
