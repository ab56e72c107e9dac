#pragma once
// The bounding box of the plane's live cells, for Paste and Fit Pattern.

#include <cstdint>
#include <optional>

namespace morvel {

// Offsets from a cell, taken as signed 32-bit values: the cells lie within reach of it, across
// the plane's seam too.
struct CellBounds {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
};

// The smallest box holding every live cell, as offsets from (x, y); none when no cell is live.
std::optional<CellBounds> live_cell_bounds(std::uint32_t x, std::uint32_t y);

}  // namespace morvel
