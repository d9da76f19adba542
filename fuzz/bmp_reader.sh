#!/bin/sh
# Builds the BMP reader's libFuzzer target with AddressSanitizer and
# UndefinedBehaviorSanitizer (needs Debian's clang-14 and libclang-rt-14-dev)
# and, with "run", fuzzes it seeded with the BMP Suite and fuzz/corpus.
#
#   fuzz/bmp_reader.sh              build build-fuzz/bmp_reader_fuzz
#   fuzz/bmp_reader.sh run [N]      and run N executions (default 10 000 000)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${KELVAD_FUZZ_DIR:-$root/build-fuzz}
suite=${KELVAD_BMPSUITE_DIR:-$root/tests/data/bmpsuite}
cxx=${CXX_FUZZ:-clang++-14}
mkdir -p "$out"
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I"$root" \
  "$root/fuzz/bmp_reader_fuzz.cpp" "$root/download/bmp_reader.cpp" "$root/download/byte_source.cpp" \
  "$root/download/logo_image.cpp" "$root/download/logo_dither.cpp" "$root/common/notice.cpp" "$root/common/text.cpp" \
  "$root/common/file_descriptor.cpp" "$root/l10n/message_catalog.cpp" "$root/l10n/fallback_text_table.cpp" \
  -o "$out/bmp_reader_fuzz"
echo "built $out/bmp_reader_fuzz"
[ "${1:-}" = run ] || exit 0
runs=${2:-10000000}
mkdir -p "$out/corpus"
seeds="$root/fuzz/corpus/bmp_reader"
for folder in g b q; do [ -d "$suite/$folder" ] && seeds="$seeds $suite/$folder"; done
# shellcheck disable=SC2086
"$out/bmp_reader_fuzz" -runs="$runs" -max_len=16384 -rss_limit_mb=256 -malloc_limit_mb=128 \
  -print_final_stats=1 "$out/corpus" $seeds
