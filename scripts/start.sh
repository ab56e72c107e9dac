#!/bin/sh
# Installs what is missing, builds Morvel and starts it on the desktop (Qt picks the display as
# usual: DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build=${BUILD_DIR:-"$top/build"}
cmake -S "$top" -B "$build" -G Ninja ${CMAKE_ARGS:-}
cmake --build "$build" --target morvel
exec "$build/app/morvel"
