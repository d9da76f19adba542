# Builds the programs, without the tests, into build-app: run.sh and sim.sh
# share it, and it never leaves test programs behind for test.sh (which builds
# into build) to find stale or missing. Sourced after deps.sh; sets $build.
kelvad_build_app() {
  local root=$1
  kelvad_install_packages "${KELVAD_BUILD_PACKAGES[@]}"
  build="$root/build-app"
  local options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVAD_BUILD_TESTS=OFF)
  command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$build" --parallel
}
