#!/usr/bin/env bash
# Throughput and memory of a large raw send over TCP, next to socat.
#
# Sends one file of SIZE_MIB MiB (default 64) with `kelvad-printer raw --file`
# and with `socat -u FILE:... TCP:...` to the same loopback sink (socat
# listening on 127.0.0.1, writing to /dev/null), RUNS times each (default 5),
# alternating, and prints the median wall times, their ratio and both peak
# resident sizes. Goal: kelvad-printer within 1.1x socat's time, under 32 MiB
# at its peak whatever the file's size.
#
#   bench/raw_send.sh [path/to/kelvad-printer]
#   RUNS=9 SIZE_MIB=256 bench/raw_send.sh build/bin/kelvad-printer
#
# Needs socat and GNU time (/usr/bin/time); sends to loopback only.

set -euo pipefail

tool=${1:-"$(dirname "$0")/../build/bin/kelvad-printer"}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-64}

source "$(dirname "$0")/socat_race.sh"

file=$work/payload.bin
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$file"

race file "$file" raw --file "$file"
