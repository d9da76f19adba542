#!/usr/bin/env bash
# Installs what the build needs, builds, and starts Kelvad Printer Tool.
# Arguments are passed to the program (for example --verbose).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kelvad_install_packages "${KELVAD_BUILD_PACKAGES[@]}"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVAD_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<MSG
Built $build/bin/kelvad-printer-tool, but there is no display to show its window on.
Run it inside a virtual display:   xvfb-run -a $build/bin/kelvad-printer-tool
or use the command-line tool:      $build/bin/kelvad-printer --help
MSG
  exit 1
fi
exec "$build/bin/kelvad-printer-tool" "$@"
