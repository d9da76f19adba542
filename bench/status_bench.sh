#!/usr/bin/env bash
# `kelvad-printer status --discover` over a fleet of virtual printers found by
# the network search, all on loopback (bench/sim_fleet.sh starts them): every
# fourth printer has its paper near its end, and one its cover open. Under GNU
# time; prints the wall time (the search's wait of SEARCH_SECONDS included),
# the peak RSS, and how many printers were reported with the state they play.
# Goal: every printer's status in under 2 seconds.
#
#   bench/status_bench.sh [build folder]
#   COUNT=64 JOBS=16 SEARCH_SECONDS=0.5 bench/status_bench.sh build
#
# Needs GNU time (/usr/bin/time) and ss (iproute2). Sends to 127.0.0.0/8 only.

set -euo pipefail

build=${1:-"$(dirname "$0")/../build"}
count=${COUNT:-256}
jobs=${JOBS:-32}
search_seconds=${SEARCH_SECONDS:-1}
tool=$build/bin/kelvad-printer
sim=$build/bin/kelvad-printer-sim
name=$(basename "$0")

for need in /usr/bin/time ss; do
  command -v "$need" >/dev/null || { echo "$name: $need is missing (apt-get install time iproute2)" >&2; exit 2; }
done
for program in "$tool" "$sim"; do
  [ -x "$program" ] || { echo "$name: no $program (build first)" >&2; exit 2; }
done
if [ "$count" -lt 2 ] || [ "$count" -gt 1000 ]; then echo "$name: COUNT must be 2 to 1000" >&2; exit 2; fi

sim_options_for() {
  if [ "$1" -eq 1 ]; then echo --cover-open; elif [ $(($1 % 4)) -eq 0 ]; then echo --paper-near-end; fi
}
# shellcheck source=bench/sim_fleet.sh
source "$(dirname "$0")/sim_fleet.sh"

status=0
env KELVAD_DISCOVERY_DESTINATION="127.255.255.255:$search_port" KELVAD_DISCOVERY_SOURCE_PORT=0 \
  KELVAD_DISCOVERY_REPLY="127.0.0.1:$reply_port" KELVAD_DISCOVERY_PRINTER_PORT="$raw_port" \
  /usr/bin/time -f "%e %M" -o "$work/time" \
  "$tool" status --discover --local 127.0.0.1 --timeout "$search_seconds" --jobs "$jobs" --json \
  >"$work/result.json" 2>"$work/err" || status=$?
# GNU time puts "Command exited with non-zero status" first; the figures are last.
read -r seconds peak_kib < <(tail -n 1 "$work/time")

found=$(grep -c '"printer": ' "$work/result.json" || true)
near_end=$(grep -c '"state": "attention_soon"' "$work/result.json" || true)
cover=$(grep -c '"cover_open": true' "$work/result.json" || true)
ready=$(grep -c '"state": "ready"' "$work/result.json" || true)
want_near_end=$(((count + 3) / 4))

echo "fleet: $count virtual printers on loopback, $jobs asked at once"
echo "kelvad-printer status --discover: exit status $status, wall ${seconds} s (search wait ${search_seconds} s), peak RSS ${peak_kib} KiB"
echo "reported: $found of $count; ready $ready, paper near end $near_end of $want_near_end, cover open $cover of 1"
head -c 2000 "$work/err" >&2
if [ "$status" -ne 4 ] || [ "$found" -ne "$count" ] || [ "$near_end" -ne "$want_near_end" ] || [ "$cover" -ne 1 ] ||
  ! awk -v s="$seconds" 'BEGIN { exit !(s < 2) }'; then
  echo "goal missed: every printer's status in under 2 s" >&2
  exit 1
fi
echo "goal met: every printer's status in under 2 s"
