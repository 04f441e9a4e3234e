# Sourced by the Wine helper scripts. KAVRIN_WINE_ROOT is the folder that holds
# one test run's Wine prefix and the number of its virtual display.
: "${KAVRIN_WINE_ROOT:?KAVRIN_WINE_ROOT must name the folder of the Wine prefix}"
export WINEPREFIX="$KAVRIN_WINE_ROOT/prefix"
export WINEARCH=win64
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
WINESERVER=/usr/lib/wine/wineserver
if [ -f "$KAVRIN_WINE_ROOT/display" ]; then
  DISPLAY=$(cat "$KAVRIN_WINE_ROOT/display"); export DISPLAY
fi
