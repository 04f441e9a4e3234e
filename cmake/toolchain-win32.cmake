# 32-bit Windows tree: the shipped kavrin_setup.exe and the test programs that
# run under Debian's 32-bit Wine, natively where this kernel runs i386 code
# and inside QEMU's user-mode emulator where it does not
# (cmake/wine32/make_root.sh decides).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KAVRIN_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_common.cmake)
# The same runner as the 64-bit tree: the tests' environment names the
# 32-bit Wine (KAVRIN_WINE32_DIST), which the runner then uses.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine/run.sh)
