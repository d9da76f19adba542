#!/usr/bin/env bash
# A script run through sudo gives its build folder back to the caller
# (scripts/build_owner.sh), whichever way it ends, and never hands over a file
# outside the folder through a link left inside it. Runs as root, with the
# caller played by the user nobody, on a small folder of its own.
#   build_owner_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
source "$source_dir/tests/packaging/prerequisite.sh"
require_root "giving files to another user"
require_tool setpriv util-linux

nobody_uid=$(id -u nobody)
nobody_gid=$(id -g nobody)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 0755 "$scratch"
echo outside >"$scratch/outside"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A stand-in for test.sh: registers the folder, fills it as root, then ends
# as $1 says: "success", "failure" (set -e), or "interrupted" (SIGTERM).
stand_in() {
  local ending=$1 build=$2
  bash -c '
    set -euo pipefail
    source "$1/scripts/build_owner.sh"
    kelvad_return_to_sudo_caller_on_exit "$2"
    mkdir -p "$2/Testing/Temporary" "$2/bin"
    touch "$2/CMakeCache.txt" "$2/bin/program"
    ln -s "$4" "$2/link-to-outside"
    case $3 in
      success) exit 0 ;;
      failure) false ;;
      interrupted) kill -TERM $$; sleep 10 ;;
    esac' stand-in "$source_dir" "$build" "$ending" "$scratch/outside"
}

while read -r ending expected_status; do
  build="$scratch/$ending/build"
  mkdir -p "$scratch/$ending"
  chown "$nobody_uid:$nobody_gid" "$scratch/$ending"
  SUDO_UID=$nobody_uid SUDO_GID=$nobody_gid stand_in "$ending" "$build"
  status=$?
  [ $status -eq "$expected_status" ] || fail "$ending: exit status $status, not $expected_status"
  not_returned=$(find "$build" ! -user nobody -printf '%P ')
  [ -z "$not_returned" ] || fail "$ending: still root's: $not_returned"
  [ "$(stat -c %u "$scratch/outside")" = 0 ] || fail "$ending: the file behind the link was handed over"
  # The caller's next run can write there again.
  setpriv --reuid="$nobody_uid" --regid="$nobody_gid" --clear-groups \
    sh -c 'touch "$1/CMakeCache.txt" "$1/Testing/Temporary/LastTest.log" && rm -r "$1/bin"' sh "$build" ||
    fail "$ending: the caller cannot write to the folder"
done <<'ENDINGS'
success 0
failure 1
interrupted 143
ENDINGS

# Without sudo (root's own run), the files stay root's.
build="$scratch/root-run/build"
(unset SUDO_UID SUDO_GID; stand_in success "$build")
[ -z "$(find "$build" ! -user root)" ] || fail "a run without sudo changed owners"

if [ $failures -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "a run through sudo leaves its folder to the caller"
