#!/usr/bin/env bash
# Installs what the build needs, builds (into build-app, as run.sh does) and
# starts the virtual printer kelvad-printer-sim on 127.0.0.1. Arguments go to
# the virtual printer (--help lists them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/build_app.sh"
kelvad_build_app "$root"
exec "$build/bin/kelvad-printer-sim" "$@"
