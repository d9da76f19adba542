#!/usr/bin/env bash
# Installs what the build needs, builds (into build-app, as run.sh does) and
# starts the virtual printer kelvad-printer-sim on 127.0.0.1. Arguments go to
# the virtual printer (--help lists them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kelvad_install_packages "${KELVAD_BUILD_PACKAGES[@]}"

build="$root/build-app"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVAD_BUILD_TESTS=OFF)
command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" --parallel
exec "$build/bin/kelvad-printer-sim" "$@"
