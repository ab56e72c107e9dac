#!/bin/sh
# Builds a fuzz target of the pattern readers with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for SECONDS (default 60) on a copy of its seed corpus.
# usage: fuzz/run_fuzzer.sh [SECONDS] [TARGET]
#   TARGET: pattern_reader (Morvel's own files, the default) or pattern_import (RLE, plaintext,
#   Life 1.06, Life 1.05). FUZZ_DIR sets the work folder, default build-fuzz (build-fuzz-import for the
#   second).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
target=${2:-pattern_reader}
case "$target" in
    pattern_reader)
        work=${FUZZ_DIR:-"$top/build-fuzz"}
        seeds="$top/fuzz/corpus $top/patterns/tests/malformed $top/patterns/samples $top/samples"
        ;;
    pattern_import)
        work=${FUZZ_DIR:-"$top/build-fuzz-import"}
        seeds="$top/fuzz/import_corpus $top/patterns/tests/malformed $top/runner/tests/formats"
        ;;
    *)
        echo "unknown fuzz target $target" >&2
        exit 2
        ;;
esac
mkdir -p "$work/corpus"
flags="-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# shellcheck disable=SC2086
clang++ $flags -I"$top" "$top"/base/*.cpp "$top"/engine/*.cpp "$top"/patterns/*.cpp \
    "$top/fuzz/fuzz_support.cpp" "$top/fuzz/${target}_fuzz_target.cpp" -o "$work/${target}_fuzzer"
for seed in $seeds; do
    cp "$seed"/* "$work/corpus/"
done
cd "$work"
exec "./${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 corpus
