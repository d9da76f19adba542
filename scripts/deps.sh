# Debian packages the project needs, and a function that installs the missing
# ones. Sourced by the scripts beside it.

KELVAD_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcups2-dev libudev-dev zlib1g-dev libzint-dev gettext
  qt6-translations-l10n
  help2man
  # Its pkg-config file says where the completion of kelvad-printer goes.
  bash-completion
)
# Without a display the program is started inside a virtual one (xvfb-run).
KELVAD_RUN_PACKAGES=(
  xvfb xauth
)
KELVAD_TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  umockdev libumockdev-dev
  cups-daemon cups-client cups-bsd
  iproute2 xvfb xauth
  clang-14 libclang-rt-14-dev
  # Links the test and benchmark programs (CMakeLists.txt).
  lld
  socat time
  lintian desktop-file-utils file groff-base man-db appstream
  ansible-core pycodestyle pylint yamllint python3-voluptuous xxd
)
# Building the Debian package (scripts/package.sh): dpkg-shlibdeps computes
# the dependencies, and needs file to tell the programs apart.
KELVAD_PACKAGE_PACKAGES=(
  dpkg-dev file lintian desktop-file-utils appstream
)
# Installing it into a fresh Debian 12 (scripts/deb_chroot_test.sh).
KELVAD_CHROOT_PACKAGES=(
  debootstrap debian-archive-keyring util-linux
)

kelvad_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
