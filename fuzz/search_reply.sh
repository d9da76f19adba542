#!/usr/bin/env bash
# Builds the search reply parser's fuzz target with clang and libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it on the seed
# corpus. Needs Debian's clang-14 and libclang-rt-14-dev.
#
#   fuzz/search_reply.sh                 build, then run 10 million executions
#   fuzz/search_reply.sh -runs=100000    any libFuzzer options instead
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="${KELVAD_FUZZ_DIR:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++-14}"
mkdir -p "$out/corpus"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$here/search_reply_fuzz.cpp" "$root/discovery/discovery_protocol.cpp" -o "$out/search_reply_fuzz"
# New inputs go to the build folder; the committed seeds stay small.
cp -n "$here"/search_reply_corpus/* "$out/corpus/"
if [ $# -eq 0 ]; then set -- -runs=10000000; fi
"$out/search_reply_fuzz" "$@" "$out/corpus"
