#!/usr/bin/env bash
# Takes the user manual's pictures again: builds the test that opens every
# window and page (tests/app/manual_pictures_ui_test.cpp), runs it on the
# offscreen platform with the English texts, and puts what it saved in place
# of docs/manual/*.png. Run it after a change to a window, then look at the
# pictures and commit them with the change.
#
# As root the test puts the network printers on a shop's addresses inside a
# network namespace of its own; otherwise they show loopback addresses.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kelvad_install_packages "${KELVAD_BUILD_PACKAGES[@]}" "${KELVAD_TEST_PACKAGES[@]}"

build="$root/build"
# Run through sudo, the build folder and the pictures go back to the caller.
source "$root/scripts/build_owner.sh"
kelvad_return_to_sudo_caller_on_exit "$build" "$root/docs/manual"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVAD_BUILD_TESTS=ON)
command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" --parallel --target test_app_manual_pictures_ui_test

if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: the Search Printer page and Printer Info show loopback addresses (run with sudo for a shop's)." >&2
fi

output="$(mktemp -d)"
trap 'rm -rf "$output"; kelvad_return_folders' EXIT
QT_QPA_PLATFORM=offscreen LANGUAGE= LC_ALL=C.UTF-8 KELVAD_TEST_OUTPUT_DIR="$output" \
  "$build/bin/test_app_manual_pictures_ui_test"

pictures=("$output"/manual/*.png)
if [ ! -e "${pictures[0]}" ]; then
  echo "The test saved no pictures." >&2
  exit 1
fi
mkdir -p "$root/docs/manual"
# Replaced as a whole, so a picture the test no longer takes does not linger.
rm -f "$root"/docs/manual/*.png
cp "${pictures[@]}" "$root/docs/manual/"
echo "${#pictures[@]} pictures in docs/manual/"

# The manual shows the profile that the pictures save as its example of the
# file format; say so when the program now writes it differently.
example="$output/manual/shop.kprofile"
if [ -f "$example" ]; then
  shown="$(awk '/^### The profile file/ { section = 1 } section && /^```ini/ { inside = 1; next }
                inside && /^```/ { exit } inside { print }' "$root/docs/manual.md")"
  if ! diff -u <(printf '%s\n' "$shown") "$example" >&2; then
    echo "The example profile in docs/manual.md (\"The profile file\") differs from what the program writes now; update it." >&2
  fi
fi
