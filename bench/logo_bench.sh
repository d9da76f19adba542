#!/bin/sh
# Logo conversion against ImageMagick's ordered dither and against reading the
# file with cat: wall time and peak memory of each on one 4000 x 4000 24-bit BMP.
#
#   bench/logo_bench.sh [BUILD_DIR]      (default: build)
# Needs python3, GNU time and Debian's imagemagick (installed when missing and
# run as root). Prints one line per tool; nothing is asserted.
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

measure() {  # NAME COMMAND...: best wall time of three runs, and its peak memory
  name=$1; shift
  best=""
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
    read -r wall rss <"$work/time"
    if [ -z "$best" ] || [ "$(echo "$wall < $best" | bc)" = 1 ]; then best=$wall; mem=$rss; fi
  done
  printf '%-34s %8s s %8.1f MiB\n' "$name" "$best" "$(echo "$mem / 1024" | bc -l)"
}

echo "input: $(stat -c %s "$work/in.bmp") bytes, 4000 x 4000, 24 bits per pixel"
measure "cat IN > /dev/null" sh -c "cat '$work/in.bmp' >/dev/null"
measure "kelvad-printer --dry-run logos" "$tool" --dry-run logos "$work/in.bmp"
measure "kelvad-printer logos --preview" "$tool" logos --preview "$work/out.png" "$work/in.bmp"
if [ -x "$convert" ]; then
  measure "convert -ordered-dither o8x8" "$convert" "$work/in.bmp" -colorspace gray -ordered-dither o8x8 "$work/out.pbm"
else
  echo "convert: Debian's imagemagick is not installed (run as root to install it)"
fi
