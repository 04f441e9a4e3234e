# 32-bit Windows tree: the shipped kavrin_setup.exe and the test programs that
# run under Debian's 32-bit Wine inside QEMU's user-mode emulator (this
# kernel cannot execute 32-bit code itself; cmake/wine32/make_root.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KAVRIN_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_common.cmake)
# The same runner as the 64-bit tree: the tests' environment names the
# emulated Wine (KAVRIN_WINE32_DIST), which the runner then uses.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine/run.sh)
