#!/bin/sh
# Logo conversion against ImageMagick's ordered dither and against reading the
# file with cat: median wall time and peak memory of each on one 1728 x 1200 (about the largest logo a printer of the family can store)
# 24-bit BMP, then how ours compares. Ours runs twice: as kelvad-printer
# --dry-run logos (the hex of the whole download) and as bench/logo_convert,
# the conversion alone without the libraries the tool loads for its links;
# both are first checked to give the same bytes.
#
#   bench/logo_bench.sh [BUILD_DIR]      (default: build)
# RUNS (default 11) sets the runs of each command, taken in turns; ImageMagick,
# at seconds a run, gets at most 3. Needs python3, GNU time and Debian's
# imagemagick (installed when missing and run as root). Nothing is asserted.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
tool=$build/bin/kelvad-printer
convert_alone=$build/bin/logo_convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for program in "$tool" "$convert_alone"; do
  [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
done
# Debian's convert, never another one earlier on PATH.
convert=/usr/bin/convert
if [ ! -x "$convert" ] && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
fi

python3 "$root/bench/make_bmp.py" "$work/in.bmp" 1728 1200
cat "$work/in.bmp" >/dev/null  # warm the page cache for every contender

"$tool" --dry-run logos "$work/in.bmp" >"$work/dry-run.txt"
"$convert_alone" "$work/in.bmp" | python3 -c 'import sys; print(sys.stdin.buffer.read().hex(" ").upper())' \
  >"$work/alone.txt"
cmp -s "$work/dry-run.txt" "$work/alone.txt" || { echo "logo_convert and --dry-run logos differ" >&2; exit 1; }
rm -f "$work/dry-run.txt" "$work/alone.txt"

runs=${RUNS:-11}
echo "input: $(stat -c %s "$work/in.bmp") bytes, 1728 x 1200, 24 bits per pixel; medians of $runs runs"
python3 "$root/bench/median_run.py" "$runs" \
  "cat IN > /dev/null" cat "$work/in.bmp" ';' \
  "kelvad-printer --dry-run logos" "$tool" --dry-run logos "$work/in.bmp" ';' \
  "logo_convert (conversion alone)" "$convert_alone" "$work/in.bmp" ';' \
  "kelvad-printer logos --preview" "$tool" logos --preview "$work/out.png" "$work/in.bmp" | tee "$work/lines"
if [ -x "$convert" ]; then
  python3 "$root/bench/median_run.py" "$(( runs < 3 ? runs : 3 ))" "convert -ordered-dither o8x8" \
    "$convert" "$work/in.bmp" -colorspace gray -ordered-dither o8x8 "$work/out.pbm" | tee -a "$work/lines"
else
  echo "convert: Debian's imagemagick is not installed (run as root to install it)"
fi
# The figures the goals are set in: ours against cat and against ImageMagick
# (the median is the sixth field from the end of a line).
awk '/^cat / { cat = $(NF - 6) } /^convert / { magick = $(NF - 6) }
     /--dry-run logos/ { name[++n] = "kelvad-printer --dry-run logos"; wall[n] = $(NF - 6) }
     /^logo_convert/ { name[++n] = "logo_convert"; wall[n] = $(NF - 6) }
     END {
       for (i = 1; i <= n; ++i) {
         printf "%s: %.2f x cat", name[i], wall[i] / cat
         if (magick > 0) printf ", 1/%.0f of ImageMagick", magick / wall[i]
         print ""
       }
     }' "$work/lines"
