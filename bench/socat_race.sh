# Sourced by the benchmarks that race kelvad-printer against socat: both send
# the same file to one loopback sink (socat listening on 127.0.0.1, writing to
# /dev/null), $runs times each, alternating. Expects $tool; sourcing it checks
# the tools (plus any named in $extra_needs), makes the scratch folder $work
# and removes it, and the sink, on exit.

for need in socat /usr/bin/time ss ${extra_needs:-}; do
  command -v "$need" >/dev/null || { echo "$(basename "$0"): $need is missing (apt-get install socat time iproute2 ${extra_needs:-})" >&2; exit 2; }
done
[ -x "$tool" ] || { echo "$(basename "$0"): no kelvad-printer at $tool (build first)" >&2; exit 2; }

work=$(mktemp -d)
sink_pid=
cleanup() {
  [ -n "$sink_pid" ] && kill "$sink_pid" 2>/dev/null && wait "$sink_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A free loopback port and a sink on it: a few tries at random ports.
start_sink() {
  port=
  for _ in $(seq 1 20); do
    local candidate=$((20000 + RANDOM % 40000))
    if ! ss -ltn "sport = :$candidate" | grep -q LISTEN; then port=$candidate; break; fi
  done
  [ -n "$port" ] || { echo "$(basename "$0"): no free port found" >&2; exit 1; }
  socat -u "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,fork" OPEN:/dev/null &
  sink_pid=$!
  for _ in $(seq 1 50); do
    ss -ltn "sport = :$port" | grep -q LISTEN && break
    sleep 0.1
  done
}

# Runs one sender under GNU time; appends "seconds peak_kib" to $1.
measure() {
  local record=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
  cat "$work/time" >>"$record"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# race LABEL FILE KELVAD_ARGS...: the tool with its link and arguments against
# socat copying FILE; prints the medians, their ratio and the peaks.
race() {
  local label=$1 file=$2
  shift 2
  start_sink
  for _ in $(seq 1 "$runs"); do
    measure "$work/kelvad" "$tool" --quiet --link "tcp://127.0.0.1:$port" "$@"
    measure "$work/socat" socat -u "FILE:$file" "TCP:127.0.0.1:$port"
  done
  local kelvad_time socat_time kelvad_peak socat_peak
  kelvad_time=$(cut -d' ' -f1 "$work/kelvad" | median)
  socat_time=$(cut -d' ' -f1 "$work/socat" | median)
  kelvad_peak=$(cut -d' ' -f2 "$work/kelvad" | sort -n | tail -1)
  socat_peak=$(cut -d' ' -f2 "$work/socat" | sort -n | tail -1)
  echo "$label: $((($(stat -c %s "$file") + 1048575) / 1048576)) MiB, runs: $runs each, sink: socat on 127.0.0.1:$port"
  echo "kelvad-printer: median ${kelvad_time} s, peak RSS ${kelvad_peak} KiB"
  echo "socat:          median ${socat_time} s, peak RSS ${socat_peak} KiB"
  awk -v k="$kelvad_time" -v s="$socat_time" 'BEGIN {
    if (s > 0) printf "ratio of medians (kelvad-printer / socat): %.2f\n", k / s
    else print "ratio of medians: socat too fast to time (0 s)"
  }'
}
