#!/usr/bin/env bash
# Makes a fresh Wine prefix and a virtual display for one test run.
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

"$WINE64" wineboot -i >/dev/null 2>&1
# Chinese UI fonts of the product's pages map to the CJK font we install.
for face in "微软雅黑" "宋体" "Microsoft YaHei" "SimSun"; do
  "$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
done
"$WINESERVER" -w
echo "Wine prefix ready in $WINEPREFIX (display $DISPLAY)"
