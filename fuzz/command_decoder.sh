#!/usr/bin/env bash
# Builds the virtual printer's command decoder fuzz target with clang and
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, and runs it
# on the seed corpus. Needs Debian's clang-14 and libclang-rt-14-dev.
#
#   fuzz/command_decoder.sh                 build, then run 10 million executions
#   fuzz/command_decoder.sh -runs=100000    any libFuzzer options instead
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="${KELVAD_FUZZ_DIR:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++-14}"
mkdir -p "$out/command_decoder_corpus"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$here/command_decoder_fuzz.cpp" "$root"/sim/command_decoder.cpp "$root"/sim/vendor_commands.cpp \
  "$root"/sim/receipt_commands.cpp "$root"/sim/decoded_text.cpp "$root"/sim/code_page_names.cpp \
  "$root/common/bytes.cpp" -o "$out/command_decoder_fuzz"
# New inputs go to the build folder; the committed seeds stay small.
cp -n "$here"/command_decoder_corpus/* "$out/command_decoder_corpus/"
if [ $# -eq 0 ]; then set -- -runs=10000000; fi
"$out/command_decoder_fuzz" "$@" "$out/command_decoder_corpus"
