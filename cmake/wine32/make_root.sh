#!/usr/bin/env bash
# Makes the 32-bit Wine that runs the shipped i686 programs here: Debian's
# own 32-bit Wine (the same version as the host's wine64, so the host's
# wineserver serves both), unpacked privately, run natively where this
# kernel executes i386 code and by QEMU's user-mode emulator where it does not.
#
#   cmake/wine32/make_root.sh <folder>
#
# <folder>/root    the i386 packages of wine32 and the X libraries Wine's X11
#                  driver opens at run time, unpacked (never installed)
# <folder>/qemu    qemu-user 10 from bookworm-backports, unpacked: bookworm's
#                  7.2 spends about 45 s of CPU starting each Wine process.
#                  Kept where Wine runs natively: it is the fallback, and one
#                  test runs it (KAVRIN_WINE32_QEMU=1) so that it cannot rot.
# <folder>/ready   written when the packages are unpacked; when it names the
#                  host's Wine version they are not fetched again.
# <folder>/runner  "native" or "qemu": what the root's wine runs, decided by
#                  the probe at the end of this script on every call (a
#                  moved folder or another kernel is probed afresh). The
#                  tests, the demo and scripts/test-one read it to say which
#                  one ran; KAVRIN_WINE32_QEMU=1 forces QEMU whatever it says.
#
# The packages come through the machine's configured Debian sources, read
# from /etc/apt, with a private apt state, cache and architecture list: the
# system's own architectures, package lists and installed packages stay as
# they are. The backports suite is added to the sources' stanza that carries
# "bookworm", at the same address.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: make_root.sh <folder>" >&2; exit 64; }
mkdir -p "$1"
dist=$(cd "$1" && pwd)
wine_version=$(dpkg-query -W -f='${Version}' wine64)

exec 9>"$dist/.lock"
flock 9
root="$dist/root"

# probe_native_loader: makes root/usr/lib/wine/wine.native, a copy of Wine's
# 32-bit loader whose ELF interpreter is the root's ld-linux.so.2 and whose
# DT_RPATH names the root's library folders, and writes <folder>/runner.
# - Wine finds ntdll.so relative to its own file, so the copy lies beside
#   wine.elf; running wine.elf through ld-linux.so.2 by name would make Wine
#   look for its DLLs beside the loader instead.
# - DT_RPATH, not DT_RUNPATH: Wine dlopen()s libfreetype.so.6, which a
#   RUNPATH does not reach (Wine then draws no TrueType, so no Chinese text).
# - The probe is a --version of the copy, bounded in time: a kernel without
#   i386 support refuses to execute it at once ("Exec format error").
probe_native_loader() {
  local native="$root/usr/lib/wine/wine.native" libs="$root/lib/i386-linux-gnu:$root/usr/lib/i386-linux-gnu"
  if [ "$(patchelf --print-interpreter "$native" 2>/dev/null)" != "$root/lib/ld-linux.so.2" ] ||
     [ "$(patchelf --print-rpath "$native" 2>/dev/null)" != "$libs" ]; then
    cp "$root/usr/lib/wine/wine.elf" "$native.new"
    patchelf --set-interpreter "$root/lib/ld-linux.so.2" --force-rpath --set-rpath "$libs" "$native.new"
    mv "$native.new" "$native"
  fi
  local began answer runner=qemu
  began=$(date +%s%N)
  answer=$(timeout 20 "$native" --version 2>/dev/null) || answer=""
  case $answer in
    wine-*) runner=native ;;
  esac
  if [ "$(cat "$dist/runner" 2>/dev/null)" != "$runner" ]; then
    echo "$runner" > "$dist/runner.new" && mv "$dist/runner.new" "$dist/runner"
  fi
  if [ "$runner" = native ]; then
    echo "make_root.sh: native 32-bit Wine (this kernel runs i386 code: --version answered in $(( ($(date +%s%N) - began) / 1000000 )) ms)"
  else
    echo "make_root.sh: QEMU user mode (this kernel did not run the 32-bit loader)"
  fi
}

# write_loader_script: root/usr/lib/wine/wine, the script Wine executes for
# every new process, which starts the real loader natively or in the
# emulator as <folder>/runner says. It finds the root from its own path, so
# the folder may move. KAVRIN_WINE32_LOG, when set, names a file that gets
# one line per Wine process started, saying which way it ran (a test reads it
# to see that a forced QEMU run did not start a process natively). Rewritten on
# every call (by rename: a running script keeps its file) when it differs,
# so a folder unpacked by an older make_root.sh gets this one.
write_loader_script() {
  local loader="$root/usr/lib/wine/wine"
  cat > "$loader.new" <<'LOADER'
#!/bin/sh
bin=$(cd "$(dirname "$0")" && pwd)
root=${bin%/usr/lib/wine}
# Wine's loader answers --version and --help itself, and otherwise executes
# this script once more: unless told it was already executed, which spares
# a second start (in the emulator, a second emulated start).
case ${1:-} in
  --version|--help) ;;
  *) export WINELOADERNOEXEC=1 ;;
esac
runner=qemu
if [ "${KAVRIN_WINE32_QEMU:-0}" != 1 ] && [ -r "$root/../runner" ]; then
  read -r runner < "$root/../runner"
fi
if [ -n "${KAVRIN_WINE32_LOG:-}" ]; then
  printf "%s %s\n" "$runner" "$*" >> "$KAVRIN_WINE32_LOG"
fi
if [ "$runner" = native ]; then
  exec "$bin/wine.native" "$@"
fi
exec "$root/../qemu/usr/bin/qemu-i386" -L "$root" -0 "$bin/wine" "$bin/wine.elf" "$@"
LOADER
  chmod +x "$loader.new"
  if cmp -s "$loader.new" "$loader"; then rm -f "$loader.new"; else mv "$loader.new" "$loader"; fi
}

if [ "$(cat "$dist/ready" 2>/dev/null)" = "$wine_version" ]; then
  write_loader_script
  probe_native_loader
  exit 0
fi
echo "make_root.sh: fetching and unpacking 32-bit Wine $wine_version into $dist"
rm -rf "$dist/root" "$dist/qemu" "$dist/apt" "$dist/ready" "$dist/runner"
apt_dir="$dist/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/debs"
: > "$apt_dir/state/status"

# The machine's deb822 and one-line sources, with bookworm-backports beside
# bookworm. Disabled files (any other suffix) are not read, as apt does.
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  awk '
    /^[[:space:]]*#/ { next }
    /^Suites:/ {
      line = $0
      for (i = 2; i <= NF; i++) if ($i == "bookworm") line = line " bookworm-backports"
      print line; next
    }
    { print }' "$f" > "$apt_dir/sources/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  awk '
    /^deb[[:space:]]/ {
      print
      for (i = 3; i <= NF; i++) if ($i == "bookworm") { $i = "bookworm-backports"; print; break }
    }' "$f" > "$apt_dir/sources/$(basename "$f").list"
done
shopt -u nullglob

apt_options=(
  -o "Dir::State=$apt_dir/state" -o "Dir::State::status=$apt_dir/state/status"
  -o "Dir::Cache=$apt_dir/cache" -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir/sources"
  -o "APT::Architecture=amd64" -o "APT::Architectures::=amd64" -o "APT::Architectures::=i386"
  -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1" -qq
)
apt-get "${apt_options[@]}" update

# The i386 closure of wine32 and the X libraries (arch-independent and amd64
# members of the closure are not needed by the emulated loader).
x_libraries=(libxrender1 libxcursor1 libxi6 libxrandr2 libxfixes3 libxinerama1 libxcomposite1 libxxf86vm1)
packages=$(apt-get "${apt_options[@]}" -s install --no-install-recommends "wine32:i386=$wine_version" \
             "${x_libraries[@]/%/:i386}" |
           awk '/^Inst / && /\[i386\]/ { v = $3; gsub(/[()]/, "", v); print $2 "=" v }')
(cd "$apt_dir/debs" &&
 apt-get "${apt_options[@]}" download $packages "qemu-user/bookworm-backports")

mkdir -p "$dist/root" "$dist/qemu"
for deb in "$apt_dir"/debs/*.deb; do
  case $(basename "$deb") in
    qemu-user_*) dpkg-deb -x "$deb" "$dist/qemu" ;;
    *) dpkg-deb -x "$deb" "$dist/root" ;;
  esac
done
qemu="$dist/qemu/usr/bin/qemu-i386"
"$qemu" --version | grep -qE 'version (1[0-9]|[2-9][0-9])\.' ||
  { echo "make_root.sh: $("$qemu" --version | head -1): need QEMU 10 or later" >&2; exit 1; }

# Its own library cache, else the loader could mix in the host's libraries.
echo 'include /etc/ld.so.conf.d/*.conf' > "$root/etc/ld.so.conf"
ldconfig -r "$root"
# Wine's i386 zlib1.dll is made builtin by the package's install script, which
# unpacking does not run: take the one the host's Wine package made.
cp /usr/lib/x86_64-linux-gnu/wine/i386-windows/zlib1.dll "$root/usr/lib/i386-linux-gnu/wine/i386-windows/"
# Wine starts every new process by executing <bindir>/wine: that file
# becomes a script (write_loader_script) that starts the real loader.
mv "$root/usr/lib/wine/wine" "$root/usr/lib/wine/wine.elf"

rm -rf "$apt_dir"
echo "$wine_version" > "$dist/ready"
write_loader_script
probe_native_loader
