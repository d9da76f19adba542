#!/usr/bin/env bash
# Fuzzes the search reply parser (libFuzzer, ASan, UBSan) on its seed corpus.
# Needs Debian's clang-14 and libclang-rt-14-dev.
#
#   fuzz/search_reply.sh                 build, then run 10 million executions
#   fuzz/search_reply.sh -runs=100000    any libFuzzer options instead
set -euo pipefail
source "$(dirname "$0")/libfuzzer_target.sh"
kelvad_fuzz search_reply discovery/discovery_protocol.cpp -- "$@"
