#!/usr/bin/env bash
# Makes a fresh Wine prefix and a virtual display for one test run (a 64-bit
# one, or a 32-bit one when KAVRIN_WINE32_DIST names the 32-bit Wine).
#
# With KAVRIN_WINE_KEEP_PREFIX=1 a prefix that an earlier run of this script
# completed in KAVRIN_WINE_ROOT is kept as it is (registry, files and all),
# and only a display is started: scripts/test-one's loop for one test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"
"$here/teardown.sh" || true
reuse=0
if [ "${KAVRIN_WINE_KEEP_PREFIX:-0}" = 1 ] && [ -f "$KAVRIN_WINE_ROOT/ready" ] && [ -d "$WINEPREFIX" ]; then
  reuse=1
else
  rm -rf "$KAVRIN_WINE_ROOT"
  mkdir -p "$KAVRIN_WINE_ROOT"
fi

# A free display number: no lock file and no socket. Machines set up side by
# side take turns, so that no two pick the same number before its server
# has made its socket.
exec 8>"${TMPDIR:-/tmp}/kavrin-display.lock"
flock 8
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 8>&- &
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
flock -u 8
exec 8>&-
[ -f "$KAVRIN_WINE_ROOT/display" ] || { echo "setup.sh: no free X display" >&2; exit 1; }
DISPLAY=$(cat "$KAVRIN_WINE_ROOT/display"); export DISPLAY
if [ "$reuse" = 1 ]; then
  echo "Wine prefix kept in $WINEPREFIX (display $DISPLAY)"
  exit 0
fi

# Boots a new prefix at $WINEPREFIX with our settings (the display is up).
boot_prefix() {
  "$WINE" wineboot -i >/dev/null 2>&1
  # One regedit run for the prefix's settings: each Wine process start costs
  # seconds under the QEMU-emulated 32-bit Wine.
  # - The Chinese UI fonts of the product's pages map to the CJK font we install.
  # - Windows are not managed: on our display with no window manager, Wine's
  #   X11 driver otherwise waits 2 s for an answer that never comes each time a
  #   managed window hides, a modal dialog ends or an active window goes (every
  #   page, notice and confirmation of the wizard).
  settings_reg="$KAVRIN_WINE_ROOT/settings.reg"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in "微软雅黑" "宋体" "Microsoft YaHei" "SimSun"; do
      printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
    printf '"Managed"="N"\r\n'
  } | iconv -f UTF-8 -t UTF-16 > "$settings_reg"
  # Z: is the prefix's drive for the Unix root.
  "$WINE" regedit /S "Z:${settings_reg//\//\\}" >/dev/null 2>&1
  rm -f "$settings_reg"
  "$WINESERVER" -w
  # The wait above has the registry saved: a prefix without the setting would
  # make every test that closes a window seconds slower.
  grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg" ||
    { echo "setup.sh: the prefix did not take the X11 driver's Managed=N" >&2; exit 1; }
}

if [ -n "${KAVRIN_WINE_TEMPLATE:-}" ]; then
  # The machines of a test run are copies of one prefix booted for the build
  # folder and kept (booted again when Wine or this script changes): a copy
  # is as fresh as a boot, and costs a second instead of a boot (25 to 30 s
  # in the emulated 32-bit tree here).
  stamp="$WINEARCH $(dpkg-query -W -f='${Version}' wine64) $(sha1sum <"$here/setup.sh" | cut -c1-12)"
  mkdir -p "$KAVRIN_WINE_TEMPLATE"
  exec 7>"$KAVRIN_WINE_TEMPLATE/.lock"
  flock 7
  if [ "$(cat "$KAVRIN_WINE_TEMPLATE/ready" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$KAVRIN_WINE_TEMPLATE/prefix" "$KAVRIN_WINE_TEMPLATE/ready"
    (WINEPREFIX="$KAVRIN_WINE_TEMPLATE/prefix" boot_prefix) 7>&-
    echo "$stamp" >"$KAVRIN_WINE_TEMPLATE/ready"
  fi
  cp -a "$KAVRIN_WINE_TEMPLATE/prefix" "$WINEPREFIX"
  flock -u 7
  exec 7>&-
else
  boot_prefix
fi
echo "$WINEARCH" > "$KAVRIN_WINE_ROOT/ready"
echo "Wine prefix ready in $WINEPREFIX (display $DISPLAY)"
