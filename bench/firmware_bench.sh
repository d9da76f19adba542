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

extra_needs=python3
source "$(dirname "$0")/socat_race.sh"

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

race firmware "$file" firmware "$file"
