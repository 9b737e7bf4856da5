#!/usr/bin/env bash
# Builds zstd for the Windows programs: a static mingw-w64 i686 library of the version
# Debian ships as libzstd-dev (the host tree's), from Debian's own source package, into
# a prefix that the Windows toolchain file searches. Quick when that version is built.
set -euo pipefail

prefix=/opt/kvl/mingw-i686
stamp=$prefix/share/kvl/zstd.version
version=$(dpkg-query -W -f='${Version}' libzstd-dev)

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
  exit 0
fi
if [ "$(id -u)" != 0 ]; then
  echo "setup: zstd $version for mingw is not built yet and building it needs root" >&2
  exit 1
fi

# Debian's source packages; the security suite carries the fixed versions.
sources=/etc/apt/sources.list.d/kvl-deb-src.sources
if [ ! -f "$sources" ]; then
  cat >"$sources" <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
  apt-get update -qq
fi

mkdir -p "$prefix"
exec 9>"$prefix/.zstd.lock"
flock 9
# Another set-up may have built it while this one waited.
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -qq "libzstd=$version" >/dev/null 2>&1)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libzstd-*' | head -n 1)
# Single-threaded (the programs start no thread); no legacy formats: the programs read
# only frames that the publisher wrote.
make -C "$src/lib" -j "$(nproc)" libzstd.a CC=i686-w64-mingw32-gcc-posix AR=i686-w64-mingw32-ar \
  CFLAGS=-O2 ZSTD_LEGACY_SUPPORT=0 >/dev/null
mkdir -p "$prefix/include" "$prefix/lib" "$(dirname "$stamp")"
install -m 644 "$src/lib/zstd.h" "$src/lib/zstd_errors.h" "$src/lib/zdict.h" "$prefix/include/"
install -m 644 "$src/lib/libzstd.a" "$prefix/lib/"
echo "$version" >"$stamp"
