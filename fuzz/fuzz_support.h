#pragma once
// What the fuzz targets of the pattern readers share: a silent user interface for the engine, a
// plane set up once, the live cells of the plane, and a check that aborts with its reason.

#include <cstdint>
#include <set>
#include <utility>

namespace morvel::fuzz {

using Cell = std::pair<uint32_t, uint32_t>;

// Installs the silent user interface and sets up the plane and the rule tables, the first time.
void set_up_once();

std::set<Cell> live_cells();

// Aborts the run, so that the fuzzer keeps the input, when `condition` is false.
void check(bool condition, const char* what);

}  // namespace morvel::fuzz
