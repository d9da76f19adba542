#!/usr/bin/env bash
# A settings profile applied to a fleet of virtual printers found by the
# network search, all on loopback.
#
# Starts COUNT (default 256) kelvad-printer-sim processes, each at an address
# of its own (127.0.1.1 ... 127.0.1.250, 127.0.2.1 ...) on one raw TCP port,
# all taking the search broadcast to 127.255.255.255 on one shared UDP port
# and answering from their own address. Then `kelvad-printer apply --discover`
# finds them and applies a profile of eight pages (the Wi-Fi key from a key
# file), under GNU time. Prints the wall time, the printers found and the
# peak RSS of kelvad-printer, and checks that every virtual printer received
# exactly the bytes that `apply --dry-run` prints. Goal: every printer, in
# under 10 seconds in all (the search's wait of SEARCH_SECONDS included).
#
#   bench/fleet_bench.sh [build folder]
#   COUNT=64 JOBS=32 SEARCH_SECONDS=1 bench/fleet_bench.sh build
#
# Needs GNU time (/usr/bin/time) and ss (iproute2). Sends to 127.0.0.0/8
# only; every virtual printer is stopped on every way out.

set -euo pipefail

build=${1:-"$(dirname "$0")/../build"}
count=${COUNT:-256}
jobs=${JOBS:-16}
search_seconds=${SEARCH_SECONDS:-1}
tool=$build/bin/kelvad-printer
sim=$build/bin/kelvad-printer-sim
name=$(basename "$0")

for need in /usr/bin/time ss md5sum; do
  command -v "$need" >/dev/null || { echo "$name: $need is missing (apt-get install time iproute2)" >&2; exit 2; }
done
for program in "$tool" "$sim"; do
  [ -x "$program" ] || { echo "$name: no $program (build first)" >&2; exit 2; }
done
if [ "$count" -lt 1 ] || [ "$count" -gt 1000 ]; then echo "$name: COUNT must be 1 to 1000" >&2; exit 2; fi

# shellcheck source=bench/sim_fleet.sh
source "$(dirname "$0")/sim_fleet.sh"

profile=$work/fleet.profile
cat >"$profile" <<'PROFILE'
# Every kind of page but the addresses, which no two printers may share.
[base]
code-page = CP437
baud-rate = 115200
cutter = off
[ethernet]
duplex-mode = Auto Detect
[wifi]
ssid = "Shop Floor #2"
security = WPA-PSK/WPA2-PSK
wpa-type = WPA2-PSK
[black-mark]
detection = on
length = 120
[vxm]
baud-rate = 38400
max-feed = 150
[heat-time]
heat-time = 450
[emulation]
speed = 250mm/s
paper-width = 58mm
[sequence]
code = "K7"
PROFILE
key=$work/key
printf 'fleet-key-0001\n' >"$key"
chmod 600 "$key"

# What every printer must receive: the pages' bytes as --dry-run prints them, back to back.
dry_run=$("$tool" --dry-run apply "$profile" --key-file "$key")
pages=$(echo "$dry_run" | wc -l)
hex=$(echo "$dry_run" | sed 's/^[^:]*: //' | tr -s ' \n' '  ')
printf "$(echo "$hex" | sed 's/\([0-9A-F][0-9A-F]\) */\\x\1/g')" >"$work/expected"
bytes=$(stat -c %s "$work/expected")

status=0
env KELVAD_DISCOVERY_DESTINATION="127.255.255.255:$search_port" KELVAD_DISCOVERY_SOURCE_PORT=0 \
  KELVAD_DISCOVERY_REPLY="127.0.0.1:$reply_port" KELVAD_DISCOVERY_PRINTER_PORT="$raw_port" \
  /usr/bin/time -f "%e %M" -o "$work/time" \
  "$tool" --quiet apply "$profile" --discover --local 127.0.0.1 --timeout "$search_seconds" --jobs "$jobs" \
  --key-file "$key" --json >"$work/result.json" 2>"$work/err" || status=$?
read -r seconds peak_kib <"$work/time"

found=$(grep -o '"printer": ' "$work/result.json" | wc -l)
took=$(grep -o '"ok": true, "pagesTaken"' "$work/result.json" | wc -l)
# One checksum run for all of them; a printer without a file received nothing.
expected_sum=$(md5sum <"$work/expected" | cut -d' ' -f1)
missed=0
declare -A sums=()
while read -r sum file; do sums[$(basename "$file")]=$sum; done < <(cd "$work/received" && md5sum -- * 2>/dev/null || true)
for i in $(seq 0 $((count - 1))); do
  if [ "${sums[$i]:-none}" != "$expected_sum" ]; then
    missed=$((missed + 1))
    address "$i" at
    [ "$missed" -le 3 ] && echo "$name: $at received other bytes than the profile's" >&2
  fi
done

echo "fleet: $count virtual printers on loopback, $pages pages of $bytes bytes in all, $jobs printers at once"
echo "kelvad-printer apply --discover: exit status $status, wall ${seconds} s (search wait ${search_seconds} s), peak RSS ${peak_kib} KiB"
echo "found: $found of $count, took every page: $took, received exactly the profile's bytes: $((count - missed))"
head -c 2000 "$work/err" >&2
if [ "$status" -ne 0 ] || [ "$found" -ne "$count" ] || [ "$missed" -ne 0 ] ||
  ! awk -v s="$seconds" 'BEGIN { exit !(s < 10) }'; then
  echo "goal missed: every printer in under 10 s" >&2
  exit 1
fi
echo "goal met: every printer in under 10 s"
