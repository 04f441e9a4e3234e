# Sourced by scripts/test and scripts/demo: installs the Debian packages the
# build and the tests need when they are missing, and the Chinese locale Wine
# runs with.

# What scripts/demo needs: the trees' builds, Wine, signing, the screenshots.
# patchelf points a copy of the 32-bit Wine's loader at its private root, so
# that it runs natively (cmake/wine32/make_root.sh). lzma-dev is the LZMA
# SDK's sources (the installer's decoder, the manifest compiler's encoder);
# liblzma-dev (xz) reads the encoder's output back in the host tests, which
# the host tree configures in the demo too.
KAVRIN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  libtomlplusplus-dev zlib1g-dev libz-mingw-w64-dev lzma-dev liblzma-dev osslsigncode openssl python3
  googletest
  wine64 xvfb xauth fonts-wqy-microhei locales
  patchelf
  imagemagick fonts-dejavu-core
)
# What only scripts/test needs besides: the fuzzers' compiler and sanitizer
# runtime, the format check, and NSIS as the peer the benchmarks measure
# against. The host tree builds without them (no fuzzers, no format check).
KAVRIN_TEST_PACKAGES=(clang libclang-rt-14-dev clang-format-14 nsis)

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

ensure_chinese_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
    echo "Generating the zh_CN.UTF-8 locale"
    as_root sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  fi
}

# ensure_prerequisites [demo]: the demo's packages only, or (without an
# argument) everything scripts/test needs.
ensure_prerequisites() {
  if [ "${1:-}" = demo ]; then
    ensure_packages "${KAVRIN_PACKAGES[@]}"
  else
    ensure_packages "${KAVRIN_PACKAGES[@]}" "${KAVRIN_TEST_PACKAGES[@]}" "$@"
  fi
  ensure_chinese_locale
}

# Configures and builds the three trees: host first, since the Windows trees
# run its manifest compiler. Extra arguments go to every configure step.
build_all_trees() {
  local preset
  for preset in host win64 win32; do
    cmake --preset "$preset" "$@" >/dev/null
    cmake --build --preset "$preset"
  done
}
