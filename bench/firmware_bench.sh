#!/bin/sh
# A 64 MiB firmware file to a loopback printer (socat listening on 127.0.0.1),
# sent by kelvad-printer and by socat itself: wall time and peak memory.
#
#   bench/firmware_bench.sh [BUILD_DIR]   (default: build; needs socat and GNU time)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
tool=$build/bin/kelvad-printer
work=$(mktemp -d)
port=${KELVAD_BENCH_PORT:-39100}
trap 'rm -rf "$work"' EXIT
[ -x "$tool" ] || { echo "build $tool first" >&2; exit 1; }
command -v socat >/dev/null || { echo "socat is needed (apt-get install socat)" >&2; exit 1; }

size=$((64 * 1024 * 1024))
python3 - "$work/fw.bin" "$size" <<'PY'
import struct, sys
path, size = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as out:
    block = bytes(range(256)) * 4096
    out.write(block[:4] + struct.pack("<I", size) + block[8:])
    written = len(block)
    while written < size:
        out.write(block[: min(len(block), size - written)])
        written += min(len(block), size - written)
PY
cat "$work/fw.bin" >/dev/null

measure() {  # NAME COMMAND...: one run against a fresh loopback printer
  name=$1; shift
  socat -u "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr" OPEN:/dev/null &
  listener=$!
  sleep 0.3
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || cat "$work/err" >&2
  wait "$listener" 2>/dev/null || true
  read -r wall rss <"$work/time"
  printf '%-30s %8s s %8.1f MiB\n' "$name" "$wall" "$(echo "$rss / 1024" | bc -l)"
}

echo "firmware: $size bytes to 127.0.0.1:$port"
for _ in 1 2; do
  measure "socat FILE TCP" socat -u "OPEN:$work/fw.bin" "TCP:127.0.0.1:$port"
  measure "kelvad-printer firmware" "$tool" --link "tcp://127.0.0.1:$port" firmware "$work/fw.bin"
done
