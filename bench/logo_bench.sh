#!/bin/sh
# Logo conversion against ImageMagick's ordered dither and against reading the
# file with cat: median wall time and peak memory of each on one 4000 x 4000
# 24-bit BMP, then how ours compares.
#
#   bench/logo_bench.sh [BUILD_DIR]      (default: build)
# RUNS (default 11) sets the runs of each command, taken in turns; ImageMagick,
# at seconds a run, gets at most 3. Needs python3, GNU time and Debian's imagemagick
# (installed when missing and run as root). Nothing is asserted.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
tool=$build/bin/kelvad-printer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -x "$tool" ] || { echo "build $tool first" >&2; exit 1; }
# Debian's convert, never another one earlier on PATH.
convert=/usr/bin/convert
if [ ! -x "$convert" ] && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
fi

python3 "$root/bench/make_bmp.py" "$work/in.bmp" 4000 4000
cat "$work/in.bmp" >/dev/null  # warm the page cache for every contender

runs=${RUNS:-11}
echo "input: $(stat -c %s "$work/in.bmp") bytes, 4000 x 4000, 24 bits per pixel; medians of $runs runs"
python3 "$root/bench/median_run.py" "$runs" \
  "cat IN > /dev/null" cat "$work/in.bmp" ';' \
  "kelvad-printer --dry-run logos" "$tool" --dry-run logos "$work/in.bmp" ';' \
  "kelvad-printer logos --preview" "$tool" logos --preview "$work/out.png" "$work/in.bmp" | tee "$work/lines"
if [ -x "$convert" ]; then
  python3 "$root/bench/median_run.py" "$(( runs < 3 ? runs : 3 ))" "convert -ordered-dither o8x8" \
    "$convert" "$work/in.bmp" -colorspace gray -ordered-dither o8x8 "$work/out.pbm" | tee -a "$work/lines"
else
  echo "convert: Debian's imagemagick is not installed (run as root to install it)"
fi
# The figures the goals are set in: ours against cat and against ImageMagick
# (the median is the sixth field from the end of a line).
awk '/^cat / { cat = $(NF - 6) } /--dry-run logos/ { ours = $(NF - 6) } /^convert / { magick = $(NF - 6) }
     END {
       printf "kelvad-printer --dry-run logos: %.2f x cat", ours / cat
       if (magick > 0) printf ", 1/%.0f of ImageMagick", magick / ours
       print ""
     }' "$work/lines"
