#!/bin/sh
# Installs what is missing, builds everything and runs every test.
# BUILD_DIR and CMAKE_ARGS may be set to build elsewhere or with other options.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build=${BUILD_DIR:-"$top/build"}
cmake -S "$top" -B "$build" -G Ninja ${CMAKE_ARGS:-}
cmake --build "$build"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
