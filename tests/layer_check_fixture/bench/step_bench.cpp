#include "display/cell_renderer.h"
#include <QElapsedTimer>
#include "engine/life_plane.h"
#include <benchmark/benchmark.h>
