#!/usr/bin/env bash
# Installs what the build needs, builds, and starts Kelvad Printer Tool.
# Arguments are passed to the program (for example --verbose).
# Builds into build-app without the tests, so it never leaves test programs
# behind for test.sh (which builds into build) to find stale or missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kelvad_install_packages "${KELVAD_BUILD_PACKAGES[@]}"

build="$root/build-app"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVAD_BUILD_TESTS=OFF)
command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" --parallel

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
