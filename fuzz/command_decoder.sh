#!/usr/bin/env bash
# Fuzzes the virtual printer's command decoder (libFuzzer, ASan, UBSan) on its
# seed corpus. Needs Debian's clang-14 and libclang-rt-14-dev.
#
#   fuzz/command_decoder.sh                 build, then run 10 million executions
#   fuzz/command_decoder.sh -runs=100000    any libFuzzer options instead
set -euo pipefail
source "$(dirname "$0")/libfuzzer_target.sh"
kelvad_fuzz command_decoder sim/command_decoder.cpp sim/vendor_commands.cpp sim/receipt_commands.cpp \
  sim/decoded_text.cpp sim/code_page_names.cpp common/bytes.cpp -- "$@"
