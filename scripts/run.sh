#!/usr/bin/env bash
# Installs what the build needs, builds, and starts Kelvad Printer Tool.
# Arguments are passed to the program (for example --verbose).
# Builds into build-app without the tests (scripts/build_app.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/build_app.sh"
kelvad_build_app "$root"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  kelvad_install_packages "${KELVAD_RUN_PACKAGES[@]}"
  cat >&2 <<MSG
Built $build/bin/kelvad-printer-tool, but there is no display to show its window on.
Run it inside a virtual display:   xvfb-run -a $build/bin/kelvad-printer-tool
or use the command-line tool:      $build/bin/kelvad-printer --help
MSG
  exit 1
fi
exec "$build/bin/kelvad-printer-tool" "$@"
