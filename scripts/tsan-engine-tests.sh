#!/bin/sh
# Builds the engine's tests with the thread sanitizer and runs them: the differential tests run
# the generation step on one, two and the default number of threads, so any race between the
# step's workers and the thread that calls it is reported, and fails the run.
# usage: scripts/tsan-engine-tests.sh [BUILD_DIR]   (default build-tsan/)
# About a minute on 15 cores (11 s to build, 23 s to run).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build-tsan"}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEL_WITH_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
cmake --build "$build" --target morvel_engine_tests
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$build/engine/tests/morvel_engine_tests" --gtest_brief=1
