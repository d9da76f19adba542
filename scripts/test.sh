#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test.
# --sanitize builds into build-sanitize with AddressSanitizer and
# UndefinedBehaviorSanitizer; --tsan is described below. Exits non-zero when
# anything fails, and when no test was found. Lists the skipped tests with their
# reasons at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kelvad_install_packages "${KELVAD_BUILD_PACKAGES[@]}" "${KELVAD_TEST_PACKAGES[@]}"

build="$root/build"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-sanitize"
  options=(-DCMAKE_BUILD_TYPE=Debug -DKELVAD_SANITIZE=ON)
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
# --tsan builds into build-tsan with ThreadSanitizer only the test programs
# that start threads (tests/CMakeLists.txt lists them) and runs only those.
targets=()
selection=()
if [ "${1:-}" = "--tsan" ]; then
  build="$root/build-tsan"
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVAD_TSAN=ON)
  targets=(--target kelvad_threaded_tests)
  selection=(-L threads)
  export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp}"
fi
# Set on every run, so a folder configured otherwise by hand cannot run stale
# test programs or none.
options+=(-DKELVAD_BUILD_TESTS=ON)
# Warnings are errors in CI (CI=true) or when KELVAD_WERROR=ON asks for it.
werror="${KELVAD_WERROR:-}"
if [ -z "$werror" ]; then
  if [ "${CI:-}" = "true" ]; then werror=ON; else werror=OFF; fi
fi
options+=(-DKELVAD_WERROR="$werror")
command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Run through sudo, the build folder goes back to the caller at the end.
source "$root/scripts/build_owner.sh"
kelvad_return_to_sudo_caller_on_exit "$build"

cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" --parallel "${targets[@]}"
cd "$build"

# The report keeps every test's output, so the skip reasons can be shown.
source "$root/scripts/skip_reasons.sh"
report="$build/Testing/ctest-report.xml"
rm -f "$report"
status=0
ctest --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 600 "${selection[@]}" \
  --output-junit "$report" --test-output-size-passed 65536 || status=$?
kelvad_print_skip_reasons "$report"
exit $status
