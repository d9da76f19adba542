# Sourced by the fuzz scripts: builds one libFuzzer target under
# AddressSanitizer and UndefinedBehaviorSanitizer with clang (Debian's clang-14
# and libclang-rt-14-dev) and runs it on its corpus. New inputs go to the
# build folder; the committed seeds stay small.
#
#   kelvad_fuzz NAME SOURCE... -- [LIBFUZZER OPTIONS]
# builds fuzz/NAME_fuzz.cpp with the SOURCEs (relative to the project root)
# into $KELVAD_FUZZ_DIR (default build-fuzz/), seeds its corpus from
# fuzz/NAME_corpus and runs it; without options, 10 million executions.
kelvad_fuzz() {
  local name=$1 root out cxx
  shift
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  out="${KELVAD_FUZZ_DIR:-$root/build-fuzz}"
  cxx="${CXX_FUZZ:-clang++-14}"
  local sources=("$root/fuzz/${name}_fuzz.cpp")
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    sources+=("$root/$1")
    shift
  done
  [ $# -gt 0 ] && shift
  mkdir -p "$out/${name}_corpus"
  "$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "${sources[@]}" -o "$out/${name}_fuzz"
  cp -n "$root/fuzz/${name}_corpus"/* "$out/${name}_corpus/"
  if [ $# -eq 0 ]; then set -- -runs=10000000; fi
  "$out/${name}_fuzz" "$@" "$out/${name}_corpus"
}
