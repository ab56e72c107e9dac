#!/bin/sh
# Runs the engine's, the pattern files' and the base library's test programs under valgrind's
# memcheck; any error (an uninitialised read, an invalid access, a leak) fails the run.
# usage: scripts/valgrind-tests.sh [BUILD_DIR]   (default build/, built by scripts/test.sh)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build"}
for program in base/tests/morvel_base_tests engine/tests/morvel_engine_tests \
    patterns/tests/morvel_patterns_tests; do
    echo "valgrind: $program"
    valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite -q \
        "$build/$program" --gtest_brief=1
done
