#!/bin/sh
# Installs what is missing, builds Morvel and starts it.
# Until the window program exists this runs the headless runner on a bundled pattern.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build=${BUILD_DIR:-"$top/build"}
cmake -S "$top" -B "$build" -G Ninja ${CMAKE_ARGS:-}
cmake --build "$build" --target morvel-run
exec "$build/runner/morvel-run" --gens 1103 --every 100 "$top/patterns/samples/rpent.lif"
