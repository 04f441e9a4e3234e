# Sourced by the Wine helper scripts. KAVRIN_WINE_ROOT is the folder that holds
# one test run's Wine prefix and the number of its virtual display.
# KAVRIN_WINE32_DIST, when set, names the emulated 32-bit Wine that
# cmake/wine32/make_root.sh made: the prefix is then a 32-bit Windows and
# $WINE is that Wine's loader; otherwise $WINE is the host's wine64.
: "${KAVRIN_WINE_ROOT:?KAVRIN_WINE_ROOT must name the folder of the Wine prefix}"
export WINEPREFIX="$KAVRIN_WINE_ROOT/prefix"
export WINEDEBUG=-all
# No Mono or Gecko download prompts, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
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
else
  export WINEARCH=win64
  WINE=$WINE64
fi
if [ -f "$KAVRIN_WINE_ROOT/display" ]; then
  DISPLAY=$(cat "$KAVRIN_WINE_ROOT/display"); export DISPLAY
fi
