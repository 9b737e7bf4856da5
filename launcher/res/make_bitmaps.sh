#!/usr/bin/env bash
# Draws the launcher's bitmap resources and its icon into OUTDIR (24-bit BMPs, as the
# resource script expects). The pictures are the launcher's own artwork, made at build
# time so that no binary asset sits in the repository.
set -euo pipefail
out=$1
mkdir -p "$out"
font=DejaVu-Sans-Bold


# make NAME WIDTH HEIGHT ARGS...: one picture from ImageMagick drawing arguments.
make() {
  local name=$1 w=$2 h=$3; shift 3
  convert -size "${w}x${h}" "$@" -type TrueColor -depth 8 "BMP3:$out/$name.bmp"
}

# Start ball: normal, pressed (larger, shifted), disabled.
make start_normal 80 80 xc:'#1c2436' -fill '#c00101' -draw 'circle 40,40 40,4' \
     -fill '#ff5151' -draw 'circle 40,34 40,14' -fill white -font $font -pointsize 15 \
     -gravity center -annotate +0+2 'START'
make start_pressed 82 83 xc:'#1c2436' -fill '#8a0000' -draw 'circle 41,42 41,6' \
     -fill '#d03030' -draw 'circle 41,37 41,18' -fill '#e0e0e0' -font $font -pointsize 15 \
     -gravity center -annotate +0+3 'START'
make start_disabled 82 83 xc:'#1c2436' -fill '#5a5a5a' -draw 'circle 40,40 40,4' \
     -fill '#7a7a7a' -draw 'circle 40,34 40,14' -fill '#a0a0a0' -font $font -pointsize 15 \
     -gravity center -annotate +0+2 'START'

# Panel background with the captions of the two bars.
make panel_back 569 81 gradient:'#2a3550'-'#141a28' -fill '#d8d8d8' -font $font -pointsize 10 \
     -annotate +8+41 'Total' -annotate +8+55 'File'

# Bar buttons: File Check and Option, normal and pressed.
bar() {
  make "$1" 77 17 xc:"$2" -fill "$3" -draw 'rectangle 0,0 76,16' -fill "$2" -draw 'rectangle 1,1 75,15' \
       -fill white -font $font -pointsize 10 -gravity center -annotate +0+0 "$4"
}
bar check_normal '#31466e' '#8fa6d6' 'FILE CHECK'
bar check_pressed '#1d2b47' '#5d75a6' 'FILE CHECK'
bar option_normal '#31466e' '#8fa6d6' 'OPTION'
bar option_pressed '#1d2b47' '#5d75a6' 'OPTION'

# Close button of the main window.
make close_normal 15 15 xc:'#3a3f4f' -stroke white -strokewidth 2 -draw 'line 4,4 10,10' -draw 'line 10,4 4,10'
make close_pressed 15 15 xc:'#c00101' -stroke white -strokewidth 2 -draw 'line 4,4 10,10' -draw 'line 10,4 4,10'

# Application icon: 32 and 16 pixels.
convert -size 32x32 xc:none -fill '#c00101' -draw 'circle 16,16 16,2' -fill white -font $font \
        -pointsize 14 -gravity center -annotate +0+1 'K' \( +clone -resize 16x16 \) "$out/app.ico"
