#!/usr/bin/env bash
# Makes a fresh Wine prefix and a virtual display for one test run (a 64-bit
# one, or a 32-bit one of the emulated Wine when KAVRIN_WINE32_DIST is set).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"
"$here/teardown.sh" || true
rm -rf "$KAVRIN_WINE_ROOT"
mkdir -p "$KAVRIN_WINE_ROOT"

# A free display number: no lock file and no socket.
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! > "$KAVRIN_WINE_ROOT/xvfb.pid"
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      echo ":$n" > "$KAVRIN_WINE_ROOT/display"
      break
    fi
    kill "$(cat "$KAVRIN_WINE_ROOT/xvfb.pid")" 2>/dev/null || true
    rm -f "$KAVRIN_WINE_ROOT/xvfb.pid"
  fi
done
[ -f "$KAVRIN_WINE_ROOT/display" ] || { echo "setup.sh: no free X display" >&2; exit 1; }
DISPLAY=$(cat "$KAVRIN_WINE_ROOT/display"); export DISPLAY

"$WINE" wineboot -i >/dev/null 2>&1
# Chinese UI fonts of the product's pages map to the CJK font we install. One
# regedit run for all four: each Wine process start costs seconds under the
# 32-bit emulation.
fonts_reg="$KAVRIN_WINE_ROOT/fonts.reg"
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for face in "微软雅黑" "宋体" "Microsoft YaHei" "SimSun"; do
    printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
  done
} | iconv -f UTF-8 -t UTF-16 > "$fonts_reg"
# Z: is the prefix's drive for the Unix root.
"$WINE" regedit /S "Z:${fonts_reg//\//\\}" >/dev/null 2>&1
rm -f "$fonts_reg"
"$WINESERVER" -w
echo "Wine prefix ready in $WINEPREFIX (display $DISPLAY)"
