#!/usr/bin/env bash
# Draws the launcher's bitmap resources and its icon into OUTDIR (24-bit BMPs, as the
# resource script expects). The pictures are the launcher's own artwork, made at build
# time so that no binary asset sits in the repository. Sizes and places follow the panel:
# the Start ball sits at (484, 0) on the panel's background, so its pictures are cut from
# that background and blend into it.
set -euo pipefail
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=DejaVu-Sans-Bold

# bmp SOURCE NAME: a working picture as a 24-bit resource bitmap.
bmp() { convert "$1" -alpha off -type TrueColor -depth 8 "BMP3:$out/$2.bmp"; }

# The panel background: brushed dark steel with a soft top light, a light strip for the
# status line (168,8 313x17, black text), sunken troughs for the two bars (65,31 and
# 65,45, 417x12) and their captions.
convert -size 569x81 gradient:'#34425f'-'#10151f' \
  \( -size 569x81 xc:none -fill 'rgba(255,255,255,0.10)' -draw 'rectangle 0,0 568,1' \
     -fill 'rgba(0,0,0,0.45)' -draw 'rectangle 0,79 568,80' \) -composite \
  -fill '#0a0d14' -draw 'roundrectangle 166,6 482,26 3,3' \
  -fill '#c9d1e0' -draw 'rectangle 168,8 480,24' -fill '#e4e9f2' -draw 'rectangle 168,8 480,14' \
  -fill '#070a10' -draw 'rectangle 63,29 483,58' -fill '#1b2233' -draw 'rectangle 64,30 482,57' \
  -fill '#cad3e6' -font $font -pointsize 10 -annotate +10+41 'TOTAL' -annotate +10+55 'FILE' \
  -fill '#7f8aa3' -font DejaVu-Sans -pointsize 8 -annotate +64+71 'ZervaKVL patcher' \
  "$work/panel.png"
bmp "$work/panel.png" panel_back

# ball NAME WIDTH HEIGHT CX CY INNER OUTER RIM TEXT: the Start ball on its piece of the
# background, glossy: a radial body, a rim, a highlight in its upper half. TEXT none
# leaves the caption out.
ball() {
  local name=$1 w=$2 h=$3 cx=$4 cy=$5 inner=$6 outer=$7 rim=$8 text=$9 r=35
  local d=$((2 * r))
  convert "$work/panel.png" -crop "${w}x81+484+0" +repage -background '#10151f' -gravity north -extent "${w}x${h}" \
    \( -size ${d}x${d} radial-gradient:"$inner"-"$outer" \
       \( -size ${d}x${d} xc:black -fill white -draw "circle $r,$r $r,1" \) -alpha off -compose CopyOpacity -composite \) \
    -gravity northwest -geometry +$((cx - r))+$((cy - r)) -compose over -composite \
    -fill none -stroke "$rim" -strokewidth 2 -draw "circle $cx,$cy $cx,$((cy - r + 1))" -stroke none \
    -fill 'rgba(255,255,255,0.38)' -draw "ellipse $cx,$((cy - 15)) 22,12 0,360" \
    "$work/$name.png"
  if [ "$text" != none ]; then
    convert "$work/$name.png" -fill "$text" -font $font -pointsize 14 -gravity northwest \
      -annotate +$((cx - 24))+$((cy - 1)) 'START' "$work/$name.png"
  fi
  bmp "$work/$name.png" "$name"
}
ball start_normal 80 80 40 40 '#ff6a5a' '#9c0606' '#4a0000' white
# Pressed: pushed in, darker, two pixels lower (the picture is larger than the button and
# is shown cut to it).
ball start_pressed 82 83 40 42 '#d83a30' '#5e0202' '#2a0000' '#e8e8e8'
# Disabled while the launcher patches: grey, without its caption, for the percent figure
# is drawn over it then.
ball start_disabled 82 83 40 40 '#a9a9a9' '#474747' '#2a2a2a' none

# bar NAME TOP BOTTOM LIGHT SHADE DX TEXT: a bar button with a bevel; pressed ones swap
# light and shade and move the text down a pixel.
bar() {
  local name=$1 top=$2 bottom=$3 light=$4 shade=$5 dy=$6 text=$7
  convert -size 77x17 gradient:"$top"-"$bottom" \
    -fill none -stroke '#05080e' -draw 'rectangle 0,0 76,16' \
    -stroke "$light" -draw 'line 1,1 75,1' -draw 'line 1,1 1,15' \
    -stroke "$shade" -draw 'line 1,15 75,15' -draw 'line 75,1 75,15' -stroke none \
    -fill white -font $font -pointsize 9 -gravity center -annotate +0+$dy "$text" \
    "$work/$name.png"
  bmp "$work/$name.png" "$name"
}
bar check_normal '#5b7bb8' '#23355c' '#a9c0ec' '#101a2e' 0 'FILE CHECK'
bar check_pressed '#1d2c4c' '#3d5685' '#0c1424' '#7f98c8' 1 'FILE CHECK'
bar option_normal '#5b7bb8' '#23355c' '#a9c0ec' '#101a2e' 0 'OPTION'
bar option_pressed '#1d2c4c' '#3d5685' '#0c1424' '#7f98c8' 1 'OPTION'

# Close button of the main window: a small dark tile with a cross; red when pressed.
close() {
  convert -size 15x15 gradient:"$2"-"$3" -fill none -stroke '#05080e' -draw 'rectangle 0,0 14,14' \
    -stroke white -strokewidth 2 -draw 'line 4,4 10,10' -draw 'line 10,4 4,10' "$work/$1.png"
  bmp "$work/$1.png" "$1"
}
close close_normal '#55607a' '#232a3a'
close close_pressed '#ff5151' '#8a0000'

# Application icon: 32 and 16 pixels.
convert -size 32x32 xc:none -fill '#c00101' -draw 'circle 16,16 16,2' -fill white -font $font \
        -pointsize 14 -gravity center -annotate +0+1 'K' \( +clone -resize 16x16 \) "$out/app.ico"
