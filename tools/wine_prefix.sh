#!/usr/bin/env bash
# Makes the Wine prefix $1 ready for the programs, once: a fresh prefix, Korean glyphs for
# the dialog fonts (the About box and its menu entry are Korean), and unmanaged windows
# (without a window manager Wine waits for one on every window it hides or destroys).
# Safe to call from many processes at once: they wait on one lock.
set -euo pipefail
prefix=$1
export WINEPREFIX="$prefix"
source "$(dirname "$0")/wine_env.sh"
[ -f "$prefix/.kvl-ready" ] && exit 0
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.kvl-ready" ] && exit 0
wineboot -i >/dev/null 2>&1
link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
for face in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
  wine reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'NanumGothic.ttf,NanumGothic' /f >/dev/null 2>&1
done
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w
touch "$prefix/.kvl-ready"
