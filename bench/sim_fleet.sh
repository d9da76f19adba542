# Sourced by the fleet benchmarks: starts COUNT virtual printers on loopback,
# each at an address of its own (127.0.1.1 ... 127.0.1.250, 127.0.2.1 ...) on
# one raw TCP port, all taking the search broadcast to 127.255.255.255 on one
# shared UDP port and answering from their own address. Sets work, pids,
# search_port, reply_port and raw_port; every printer is stopped on every way
# out. Options for printer i come from the function sim_options_for, if the
# script defines it. Sends to 127.0.0.0/8 only.

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A port nobody uses on loopback at the moment: a few tries at random ones.
free_port() {
  local kind=$1 candidate
  for _ in $(seq 1 50); do
    candidate=$((20000 + RANDOM % 40000))
    if [ -z "$(ss -Hn"$kind"a "sport = :$candidate")" ]; then echo "$candidate"; return; fi
  done
  echo "$name: no free $kind port found" >&2
  exit 1
}
search_port=$(free_port u)
reply_port=$(free_port u)
raw_port=$(free_port t)

# The address of virtual printer $1 into the variable $2 (no subshell: the
# script forks little while hundreds of printers run).
address() { printf -v "$2" '127.0.%d.%d' $((1 + $1 / 250)) $((1 + $1 % 250)); }

mkdir -p "$work/log" "$work/received"
for i in $(seq 0 $((count - 1))); do
  address "$i" at
  printf -v mac '02:00:00:00:%02X:%02X' $((i / 256)) $((i % 256))
  extra=()
  if declare -F sim_options_for >/dev/null; then read -r -a extra <<<"$(sim_options_for "$i")"; fi
  "$sim" --bind "$at" --port "$raw_port" --search-bind 127.255.255.255 --search-port "$search_port" \
    --reply-port "$reply_port" --mac "$mac" --record "$work/received/$i" "${extra[@]}" >"$work/log/$i" 2>&1 &
  pids+=($!)
done
ready=0
for _ in $(seq 1 200); do
  ready=$(grep -l "Search: answering" "$work"/log/* 2>/dev/null | wc -l)
  [ "$ready" -eq "$count" ] && break
  if grep -q "^Cannot" "$work"/log/* 2>/dev/null; then
    grep -h "^Cannot" "$work"/log/* | head -3 >&2
    exit 1
  fi
  sleep 0.1
done
[ "$ready" -eq "$count" ] || { echo "$name: only $ready of $count virtual printers started" >&2; exit 1; }
