#!/bin/sh
# Redraws the application icon (the hexagon mark with the initial, as on the interface's page icon) as
# one .ico with six images, 16 to 256 pixels, with ImageMagick. The result is checked in.
set -e
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 1024x1024 xc:none \
  -fill '#0b0c0e' -stroke '#ff5a1f' -strokewidth 77 \
  -draw "polygon 512,64 901,288 901,736 512,960 123,736 123,288" \
  -fill none -stroke '#f3f4f6' -strokewidth 86 -draw "polyline 333,346 512,678 691,346" \
  -stroke none -fill '#ff8a3d' -draw "circle 333,346 333,413" -draw "circle 691,346 691,413" \
  -strip PNG32:"$work/mark.png"
convert "$work/mark.png" -define icon:auto-resize=256,64,48,32,24,16 launcher.ico
