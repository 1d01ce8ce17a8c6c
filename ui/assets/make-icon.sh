#!/bin/sh
# Redraws the 32x32 window and page icon (the hexagon mark with the initial) with ImageMagick.
cd "$(dirname "$0")"
convert -size 320x320 xc:none \
  -fill '#0b0c0e' -stroke '#ff5a1f' -strokewidth 24 -draw "polygon 160,20 281.6,90 281.6,230 160,300 38.4,230 38.4,90" \
  -fill none -stroke '#f3f4f6' -strokewidth 27 -draw "polyline 104,108 160,212 216,108" \
  -stroke none -fill '#ff8a3d' -draw "circle 104,108 104,129" -draw "circle 216,108 216,129" \
  -resize 32x32 -strip PNG32:32x32.png
