#!/bin/sh
# The preview PNG against ImageMagick's: kelvad-printer logos --preview of the
# 1728 x 1200 benchmark picture (about the largest logo a printer of the family stores) (bench/make_bmp.py), then ImageMagick writing
# the same 1-bit picture (read from our PNG) as a PNG of its own. Prints both
# sizes and their ratio (the goal: ours at most 2 x ImageMagick's), and the
# median wall time and peak memory of the preview. Both files are checked to
# hold the same pixels when ImageMagick's compare is there.
#
#   bench/png_size_bench.sh [BUILD_DIR]      (default: build)
# RUNS (default 5) sets the timed runs of the preview. Without Debian's
# imagemagick (installed when missing and run as root) only our size is shown.
# Needs python3 and GNU time. Nothing is asserted.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
tool=$build/bin/kelvad-printer
[ -x "$tool" ] || { echo "build $tool first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert=/usr/bin/convert
compare=/usr/bin/compare
if [ ! -x "$convert" ] && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends imagemagick >/dev/null || true
fi

python3 "$root/bench/make_bmp.py" "$work/in.bmp" 1728 1200
"$tool" logos --preview "$work/ours.png" "$work/in.bmp" >/dev/null
ours=$(stat -c %s "$work/ours.png")
echo "kelvad-printer logos --preview: $ours bytes"
if [ -x "$convert" ]; then
  "$convert" "$work/ours.png" "$work/magick.png"
  magick=$(stat -c %s "$work/magick.png")
  echo "ImageMagick, the same picture:  $magick bytes ($("$convert" -version | head -n 1))"
  awk -v o="$ours" -v m="$magick" 'BEGIN { printf "ours / ImageMagick: %.2f\n", o / m }'
  if [ -x "$compare" ]; then
    differing=$("$compare" -metric AE "$work/ours.png" "$work/magick.png" null: 2>&1 || true)
    echo "pixels that differ between the two: $differing"
  fi
else
  echo "ImageMagick: Debian's imagemagick is not installed (run as root to install it)"
fi
python3 "$root/bench/median_run.py" "${RUNS:-5}" \
  "kelvad-printer logos --preview" "$tool" logos --preview "$work/timed.png" "$work/in.bmp"
