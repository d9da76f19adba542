#!/usr/bin/env bash
# One version everywhere: CMake's project version is what the three programs'
# --version print, what the manual pages carry, the upstream part of the
# package changelog's newest entry and the newest release of the AppStream
# metadata.
#   version_test.sh VERSION BIN_DIR MAN_DIR SOURCE_DIR
set -uo pipefail
version=$1
bin_dir=$2
man_dir=$3
source_dir=$4

export LC_ALL=C.UTF-8 LANGUAGE=
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for program in kelvad-printer kelvad-printer-sim kelvad-printer-tool; do
  # The window program answers --version without a display.
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin_dir/$program" --version 2>&1)
  [ "$said" = "$program $version" ] || fail "$program --version says '$said', the project is $version"
  title=$(grep -m1 '^\.TH ' "$man_dir/$program.1")
  grep -qF "\"$program $version\"" <<<"$title" || fail "$program.1 is for another version: $title"
done

changelog=$(sed -n '1s/^kelvad-printer-tool (\([^)-]*\)-[^)]*).*/\1/p' "$source_dir/packaging/deb/changelog")
[ "$changelog" = "$version" ] || fail "packaging/deb/changelog's newest entry is for '$changelog'"

metainfo="$source_dir/resources/example.kelvad.PrinterTool.metainfo.xml"
release=$(grep -m1 -o '<release [^>]*version="[^"]*"' "$metainfo" | sed 's/.*version="\([^"]*\)"/\1/')
[ "$release" = "$version" ] || fail "the newest release in $(basename "$metainfo") is '$release'"

if [ $failures -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "every program, manual page, the changelog and the AppStream metadata say $version"
