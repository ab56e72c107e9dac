#!/bin/sh
# Builds the pattern reader's fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for SECONDS (default 60) on a copy of the seed corpus.
# usage: fuzz/run_fuzzer.sh [SECONDS]   (FUZZ_DIR sets the work folder, default build-fuzz)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
work=${FUZZ_DIR:-"$top/build-fuzz"}
mkdir -p "$work/corpus"
flags="-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# shellcheck disable=SC2086
clang++ $flags -I"$top" "$top"/base/*.cpp "$top"/engine/*.cpp "$top"/patterns/*.cpp \
    "$top/fuzz/pattern_reader_fuzz_target.cpp" -o "$work/pattern_reader_fuzzer"
cp "$top"/fuzz/corpus/* "$top"/patterns/tests/malformed/* "$top"/patterns/samples/* "$work/corpus/"
cd "$work"
exec ./pattern_reader_fuzzer -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 corpus
