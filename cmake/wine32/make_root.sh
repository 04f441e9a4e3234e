#!/usr/bin/env bash
# Makes the emulated 32-bit Wine that runs the shipped i686 programs here:
# Debian's own 32-bit Wine (the same version as the host's wine64, so the
# host's wineserver serves both) executed by QEMU's user-mode emulator.
#
#   cmake/wine32/make_root.sh <folder>
#
# <folder>/root    the i386 packages of wine32 and the X libraries Wine's X11
#                  driver opens at run time, unpacked (never installed)
# <folder>/qemu    qemu-user 10 from bookworm-backports, unpacked: bookworm's
#                  7.2 spends about 45 s of CPU starting each Wine process
# <folder>/ready   written last; when it names the host's Wine version the
#                  folder is complete and this script does nothing.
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
if [ "$(cat "$dist/ready" 2>/dev/null)" = "$wine_version" ]; then
  exit 0
fi
echo "make_root.sh: fetching and unpacking 32-bit Wine $wine_version into $dist"
rm -rf "$dist/root" "$dist/qemu" "$dist/apt" "$dist/ready"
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

root="$dist/root"
# Its own library cache, else the loader could mix in the host's libraries.
echo 'include /etc/ld.so.conf.d/*.conf' > "$root/etc/ld.so.conf"
ldconfig -r "$root"
# Wine's i386 zlib1.dll is made builtin by the package's install script, which
# unpacking does not run: take the one the host's Wine package made.
cp /usr/lib/x86_64-linux-gnu/wine/i386-windows/zlib1.dll "$root/usr/lib/i386-linux-gnu/wine/i386-windows/"
# Wine starts every new process by executing <bindir>/wine: that file becomes
# a script that re-enters the emulator with the real loader.
mv "$root/usr/lib/wine/wine" "$root/usr/lib/wine/wine.elf"
# It finds the root from its own path, so the folder may move.
cat > "$root/usr/lib/wine/wine" <<'LOADER'
#!/bin/sh
bin=$(cd "$(dirname "$0")" && pwd)
root=${bin%/usr/lib/wine}
export WINELOADERNOEXEC=1
exec "$root/../qemu/usr/bin/qemu-i386" -L "$root" -0 "$bin/wine" "$bin/wine.elf" "$@"
LOADER
chmod +x "$root/usr/lib/wine/wine"

rm -rf "$apt_dir"
echo "$wine_version" > "$dist/ready"
