# Sourced by the Wine helper scripts. KAVRIN_WINE_ROOT is the folder that holds
# one test run's Wine prefix and the number of its virtual display.
# KAVRIN_WINE32_DIST, when set, names the 32-bit Wine that
# cmake/wine32/make_root.sh made: the prefix is then a 32-bit Windows and
# $WINE is that Wine's loader; otherwise $WINE is the host's wine64.
# KAVRIN_WINE32_RUNNER then says what runs that loader: "native" where this
# kernel runs i386 code (make_root.sh's probe), "qemu" otherwise or when
# KAVRIN_WINE32_QEMU=1 forces the emulator.
# KAVRIN_WINE_TIME_FACTOR is what the Windows test programs multiply their
# waits for windows and processes by (Wine hands the Unix environment to
# them): 4 under the emulator, where every process start, message round
# trip and timer costs several times more; 1 for wine64 and the native
# 32-bit Wine, which run as fast as each other here.
: "${KAVRIN_WINE_ROOT:?KAVRIN_WINE_ROOT must name the folder of the Wine prefix}"
export WINEPREFIX="$KAVRIN_WINE_ROOT/prefix"
export WINEDEBUG=-all
# No Mono or Gecko download prompts, no desktop menu entries. A test may add
# its own overrides in KAVRIN_WINE_DLL_OVERRIDES (Wine reads them from the
# Unix environment a program starts with, not from a Windows parent's
# SetEnvironmentVariable).
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=${KAVRIN_WINE_DLL_OVERRIDES:+;$KAVRIN_WINE_DLL_OVERRIDES}"
# Chinese system locale: Wine's ANSI code page is then 936, as on our users'
# machines, and non-ASCII command-line arguments arrive intact.
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
WINE64=/usr/lib/wine/wine64
# The host's 64-bit wineserver serves both (the 32-bit Wine is the same
# version), so both kinds of prefix are ended the same way.
export WINESERVER=/usr/lib/wine/wineserver64
if [ -n "${KAVRIN_WINE32_DIST:-}" ]; then
  export WINEARCH=win32
  WINE="$KAVRIN_WINE32_DIST/root/usr/lib/wine/wine"
  KAVRIN_WINE32_RUNNER=$("$(dirname "${BASH_SOURCE[0]}")/../wine32/runner.sh" "$KAVRIN_WINE32_DIST")
  export KAVRIN_WINE32_RUNNER
  if [ "$KAVRIN_WINE32_RUNNER" = qemu ]; then
    export KAVRIN_WINE_TIME_FACTOR=4
  else
    export KAVRIN_WINE_TIME_FACTOR=1
  fi
else
  export WINEARCH=win64
  WINE=$WINE64
  unset KAVRIN_WINE32_RUNNER
  export KAVRIN_WINE_TIME_FACTOR=1
fi
if [ -f "$KAVRIN_WINE_ROOT/display" ]; then
  DISPLAY=$(cat "$KAVRIN_WINE_ROOT/display"); export DISPLAY
fi
