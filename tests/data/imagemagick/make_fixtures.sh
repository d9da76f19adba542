#!/bin/sh
# Regenerates the RLE8 bitmaps ImageMagick writes for palette pictures, and
# the same pictures as binary PPM files to compare against. When a row's width
# is not a multiple of 4, its writer pads the row with a run past the row's
# last pixel: a run of its own, or one that also covers the row's last pixels.
# (ImageMagick's own reader lets such a run spill into the rows above, so the
# PPM files are written from the picture, not read back from the bitmap.)
# Needs Debian's imagemagick (6.9).
set -eu
cd "$(dirname "$0")"
# picture WIDTH OUTPUT-OPTIONS...
picture() {
  width=$1
  shift
  if [ "$width" -le 33 ]; then
    convert -size "${width}x20" gradient:red-blue \( -size "20x${width}" gradient:yellow-green -rotate 90 \) \
      -compose multiply -composite -colors 200 -type Palette -depth 8 "$@"
  else
    # Wider rows of one colour each: runs of 255 and the rest, then the padding.
    convert -size "${width}x20" gradient:red-blue -colors 200 -type Palette -depth 8 "$@"
  fi
}
for width in 1 2 5 31 33 100 257; do
  picture "$width" "BMP3:rle8-w${width}.bmp"
  picture "$width" "ppm:rle8-w${width}.ppm"
done
