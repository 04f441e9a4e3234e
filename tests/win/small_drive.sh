#!/usr/bin/env bash
# A small drive S: in the test run's Wine prefix, for the wizard's disk-space
# notice: an 8 MB tmpfs mounted beside the prefix and linked as drive S:.
# Mounting needs root (or the right to mount); without it nothing is made and
# the test that needs the drive skips itself, saying so.
#   small_drive.sh setup | teardown
set -u
here=$(cd "$(dirname "$0")/../../cmake/wine" && pwd)
. "$here/env.sh"
mountpoint="${KAVRIN_WINE_ROOT}-small-drive"
case "${1:-}" in
  setup)
    umount "$mountpoint" 2>/dev/null
    mkdir -p "$mountpoint"
    if mount -t tmpfs -o size=8m kavrin-small-drive "$mountpoint" 2>/dev/null ||
       sudo -n mount -t tmpfs -o size=8m kavrin-small-drive "$mountpoint" 2>/dev/null; then
      ln -sfn "$mountpoint" "$WINEPREFIX/dosdevices/s:"
      echo "drive S: is an 8 MB tmpfs at $mountpoint"
    else
      echo "no small drive: mounting a tmpfs is not allowed here"
    fi
    ;;
  teardown)
    rm -f "$WINEPREFIX/dosdevices/s:"
    umount "$mountpoint" 2>/dev/null || sudo -n umount "$mountpoint" 2>/dev/null
    rmdir "$mountpoint" 2>/dev/null
    ;;
  *)
    echo "usage: small_drive.sh setup|teardown" >&2
    exit 64
    ;;
esac
exit 0
