#!/bin/sh
# How close the programs start to their floor. (1) kelvad-printer --dry-run
# base against a C++ program that writes one line (bench/minimal_line.cpp),
# from spawn to exit; goal within 2x. (2) The window program against a bare
# QDialog with one QLabel (bench/bare_dialog.cpp), both built with the same Qt,
# from spawn to the first window drawn on the offscreen platform
# (KELVAD_EXIT_AT_FIRST_EXPOSE, app/startup_probe_ui.h); goal within 1.15x.
# Medians of many runs taken in turns; prints the figures and the ratios and
# exits 1 when a goal is missed.
#
#   bench/startup_bench.sh [BUILD_DIR]      (default: build)
# RUNS (default 101) and WINDOW_RUNS (default 41) set the runs of each command.
# Needs python3. Opens no connection: the window's search listener binds its
# reply port on loopback only (KELVAD_DISCOVERY_REPLY), and no print queue is
# listed before the window is drawn.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
for program in kelvad-printer minimal_line kelvad-printer-tool bare_dialog; do
  [ -x "$build/bin/$program" ] || { echo "build $build/bin/$program first" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=${RUNS:-101}
window_runs=${WINDOW_RUNS:-41}
echo "command line: spawn to exit, medians of $runs runs"
python3 "$root/bench/startup_times.py" "$runs" exit \
  "minimal_line" "$build/bin/minimal_line" ';' \
  "kelvad-printer --dry-run base" "$build/bin/kelvad-printer" --dry-run base | tee "$work/cli"
echo "window: spawn to first expose (offscreen), medians of $window_runs runs"
QT_QPA_PLATFORM=offscreen KELVAD_DISCOVERY_REPLY=127.0.0.1:0 \
  python3 "$root/bench/startup_times.py" "$window_runs" expose \
  "bare_dialog" "$build/bin/bare_dialog" ';' \
  "kelvad-printer-tool" "$build/bin/kelvad-printer-tool" | tee "$work/window"

status=0
check() {
  ratio=$(sed -n 's/^ratio .*: //p' "$1")
  if awk -v r="$ratio" -v goal="$2" 'BEGIN { exit !(r <= goal) }'; then
    echo "goal met: $3 within ${2}x of its floor (${ratio}x)"
  else
    echo "goal missed: $3 within ${2}x of its floor (${ratio}x)"
    status=1
  fi
}
check "$work/cli" 2 "the command line"
check "$work/window" 1.15 "the window"
exit $status
