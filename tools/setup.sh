#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test the patcher.
# Idempotent: when every package is present it only asks dpkg, which takes a second.
set -euo pipefail

packages=(
  cmake ninja-build make pkg-config g++
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  libz-mingw-w64-dev googletest
  wine wine32:i386
  xvfb xcompmgr imagemagick xdotool x11-utils
  python3 python3-pytest python3-pytest-xdist python3-matplotlib
  nginx-light osslsigncode openssl libssl-dev
  clang libclang-rt-14-dev zlib1g-dev libzstd-dev zstd
  zip unzip libarchive-tools p7zip-full
  fonts-nanum fonts-dejavu-core curl iproute2
  locales
)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_arch=1
else
  need_arch=0
fi
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "$need_arch" = 1 ] || [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  [ "$need_arch" = 1 ] && dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# zstd for the Windows programs, built from the source of the version just installed.
bash "$(dirname "$0")/mingw_zstd.sh"
