# What the packaging and script checks need. A missing tool skips the check (exit 77,
# which ctest reports as skipped) on a developer's machine and fails it in CI
# (CI=true), where scripts/deps.sh installs everything.
require_tool() {
  local tool=$1 package=$2
  command -v "$tool" >/dev/null 2>&1 && return 0
  if [ "${CI:-}" = "true" ]; then
    echo "FAIL: $tool is missing (package $package, in scripts/deps.sh)"
    exit 1
  fi
  echo "SKIP: $tool is missing (install the package $package)"
  exit 77
}
# What a check needs root for: skipped without it, except in CI (which runs as root).
require_root() {
  local why=$1
  [ "$(id -u)" -eq 0 ] && return 0
  if [ "${CI:-}" = "true" ]; then
    echo "FAIL: not root, which $why needs"
    exit 1
  fi
  echo "SKIP: $why needs root"
  exit 77
}
