#!/usr/bin/env bash
# Builds the Debian package into build-deb/:
#   build-deb/kelvad-printer-tool_<version>-<revision>_<arch>.deb
# The programs are built with Debian's hardening and optimisation flags
# (dpkg-buildflags) and without the tests, then "cpack -G DEB" packs them;
# lintian checks the result (its errors fail this script). Installs the
# Debian packages it needs when they are missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kelvad_install_packages "${KELVAD_BUILD_PACKAGES[@]}" "${KELVAD_PACKAGE_PACKAGES[@]}"

build="$root/build-deb"
# Run through sudo (or from sudo scripts/deb_chroot_test.sh), the folder goes
# back to the caller.
source "$root/scripts/build_owner.sh"
kelvad_return_to_sudo_caller_on_exit "$build"
# Debian's flags, with its preprocessor flags (the fortified functions) given
# to the compiler; the file prefix map keeps the build folder out of the programs.
# Every hardening feature, bindnow (a read-only symbol table) included.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
options=(
  -DCMAKE_BUILD_TYPE=None
  -DCMAKE_INSTALL_PREFIX=/usr
  -DCMAKE_SKIP_INSTALL_RPATH=ON
  -DKELVAD_BUILD_TESTS=OFF
  "-DCMAKE_CXX_FLAGS=$cxxflags"
  "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
)
command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" --parallel
rm -f "$build"/kelvad-printer-tool_*.deb
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/kelvad-printer-tool_*.deb)"
lintian --fail-on error --display-info "$deb"
echo "Built $deb"
