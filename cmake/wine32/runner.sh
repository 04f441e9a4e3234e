#!/bin/sh
# What runs the 32-bit Wine that make_root.sh made in <folder>, in this
# environment: "native" where make_root.sh's probe found that this kernel
# runs i386 code, "qemu" otherwise or when KAVRIN_WINE32_QEMU=1 forces
# QEMU's user-mode emulator. With --describe, the words the reports use:
# "native 32-bit Wine" or "QEMU user mode".
#
#   cmake/wine32/runner.sh [--describe] <folder>
describe=0
if [ "${1:-}" = --describe ]; then
  describe=1
  shift
fi
[ $# -eq 1 ] || { echo "usage: runner.sh [--describe] <folder>" >&2; exit 64; }
runner=qemu
if [ "${KAVRIN_WINE32_QEMU:-0}" != 1 ] && [ "$(cat "$1/runner" 2>/dev/null)" = native ]; then
  runner=native
fi
if [ "$describe" = 0 ]; then
  echo "$runner"
elif [ "$runner" = native ]; then
  echo "native 32-bit Wine"
else
  echo "QEMU user mode"
fi
