#!/usr/bin/env bash
# A firmware image of SIZE_MIB MiB (default 64) to a loopback printer, sent by
# `kelvad-printer firmware` and, as the yardstick, by socat copying the same
# file to the same sink (socat listening on 127.0.0.1, writing to /dev/null).
# RUNS runs each (default 5), alternating; prints the median wall times, their
# ratio and both peak resident sizes. Goals: kelvad-printer within 1.1x socat's
# time, under 32 MiB at its peak (the image is streamed, never held whole).
#
#   bench/firmware_bench.sh [path/to/kelvad-printer]
#   RUNS=9 SIZE_MIB=256 bench/firmware_bench.sh build/bin/kelvad-printer
#
# Needs socat, GNU time (/usr/bin/time) and ss; sends to loopback only.

set -euo pipefail

tool=${1:-"$(dirname "$0")/../build/bin/kelvad-printer"}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-64}

for need in socat /usr/bin/time ss python3; do
  command -v "$need" >/dev/null || { echo "firmware_bench.sh: $need is missing (apt-get install socat time iproute2 python3)" >&2; exit 2; }
done
[ -x "$tool" ] || { echo "firmware_bench.sh: no kelvad-printer at $tool (build first)" >&2; exit 2; }

work=$(mktemp -d)
sink_pid=
cleanup() {
  [ -n "$sink_pid" ] && kill "$sink_pid" 2>/dev/null && wait "$sink_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A valid image: its own length, least significant byte first, at offset 4.
file=$work/fw.bin
python3 - "$file" "$((size_mib * 1024 * 1024))" <<'PY'
import struct, sys
path, size = sys.argv[1], int(sys.argv[2])
block = bytes(range(256)) * 4096
with open(path, "wb") as out:
    out.write(block[:4] + struct.pack("<I", size) + block[8:])
    written = len(block)
    while written < size:
        step = min(len(block), size - written)
        out.write(block[:step])
        written += step
PY
cat "$file" >/dev/null  # both senders start from the page cache

# A free loopback port for the sink: a few tries at random ports.
port=
for _ in $(seq 1 20); do
  candidate=$((20000 + RANDOM % 40000))
  if ! ss -ltn "sport = :$candidate" | grep -q LISTEN; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "firmware_bench.sh: no free port found" >&2; exit 1; }
socat -u "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,fork" OPEN:/dev/null &
sink_pid=$!
for _ in $(seq 1 50); do
  ss -ltn "sport = :$port" | grep -q LISTEN && break
  sleep 0.1
done

# Runs one sender under GNU time; appends "seconds peak_kib" to $1.
measure() {
  local record=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
  cat "$work/time" >>"$record"
}

for _ in $(seq 1 "$runs"); do
  measure "$work/kelvad" "$tool" --quiet --link "tcp://127.0.0.1:$port" firmware "$file"
  measure "$work/socat" socat -u "FILE:$file" "TCP:127.0.0.1:$port"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
kelvad_time=$(cut -d' ' -f1 "$work/kelvad" | median)
socat_time=$(cut -d' ' -f1 "$work/socat" | median)
kelvad_peak=$(cut -d' ' -f2 "$work/kelvad" | sort -n | tail -1)
socat_peak=$(cut -d' ' -f2 "$work/socat" | sort -n | tail -1)

echo "firmware: $size_mib MiB, runs: $runs each, sink: socat on 127.0.0.1:$port"
echo "kelvad-printer firmware: median ${kelvad_time} s, peak RSS ${kelvad_peak} KiB"
echo "socat:                   median ${socat_time} s, peak RSS ${socat_peak} KiB"
awk -v k="$kelvad_time" -v s="$socat_time" 'BEGIN {
  if (s > 0) printf "ratio of medians (kelvad-printer / socat): %.2f\n", k / s
  else print "ratio of medians: socat too fast to time (0 s)"
}'
