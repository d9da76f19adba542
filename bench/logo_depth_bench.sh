#!/bin/sh
# The logo conversion at every colour depth against the 24-bit one: 16 M
# pixels, as 16 logos of one 1000 x 1000 picture (bench/make_bmp.py; a single
# 4000 x 4000 logo is more than a printer's logo memory holds and is refused
# before it is converted), stored as 24, 32 and 16 bits per
# pixel, with colour tables at 8, 4, 2 and 1 bits, and run-length coded at 8
# and 4; bench/logo_convert converts each, and the median wall times of
# alternating runs are set against the 24-bit one (the goal: 1.5 x at most),
# with each run's peak memory.
#
#   bench/logo_depth_bench.sh [BUILD_DIR]      (default: build)
# RUNS (default 11) sets the runs of each form; SIZE (default 1000) the side
# and COPIES (default 16) how many logos of it make one run.
# Needs python3 and GNU time. Nothing is asserted.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
convert_alone=$build/bin/logo_convert
[ -x "$convert_alone" ] || { echo "build $convert_alone first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=${SIZE:-1000}
copies=${COPIES:-16}
forms="24 32 16 8 4 2 1 rle8 rle4"

set --
for form in $forms; do
  python3 "$root/bench/make_bmp.py" "$work/$form.bmp" "$size" "$size" "$form"
  cat "$work/$form.bmp" >/dev/null  # warm the page cache
  "$convert_alone" "$work/$form.bmp" >/dev/null || { echo "logo_convert refused the $form form" >&2; exit 1; }
  set -- "$@" "$form: $copies x $(stat -c %s "$work/$form.bmp") bytes" "$convert_alone"
  i=0
  while [ "$i" -lt "$copies" ]; do
    set -- "$@" "$work/$form.bmp"
    i=$((i + 1))
  done
  set -- "$@" ';'
done

runs=${RUNS:-11}
echo "$size x $size pixels in every form; medians of $runs runs, taken in turns"
python3 "$root/bench/median_run.py" "$runs" "$@" | tee "$work/lines"
# The median is the sixth field from the end of a line.
awk '/^24:/ { base = $(NF - 6) } { name[NR] = $1; wall[NR] = $(NF - 6) }
     END { for (i = 1; i <= NR; ++i) printf "%-6s %.2f x the 24-bit time\n", name[i], wall[i] / base }' "$work/lines"
