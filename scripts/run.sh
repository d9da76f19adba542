#!/usr/bin/env bash
# Installs what the build needs, builds, and starts Kelvad Printer Tool.
# Arguments are passed to the program (for example --verbose).
# Builds into build-app without the tests (scripts/build_app.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/build_app.sh"
kelvad_build_app "$root"

# Without a display the window cannot start. A window under a virtual display
# would be one nobody sees, so the build is kept and the way on is shown; the
# exit status is the program's own for "no display".
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  kelvad_install_packages "${KELVAD_RUN_PACKAGES[@]}"
  cat >&2 <<MSG
The build worked: $build/bin/kelvad-printer-tool
The window was not started: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set).
Send commands without a window:    $build/bin/kelvad-printer --help
Run the window on a virtual display (for scripts and screenshots):
                                   xvfb-run -a $build/bin/kelvad-printer-tool
MSG
  exit 3
fi
exec "$build/bin/kelvad-printer-tool" "$@"
