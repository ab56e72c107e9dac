/*
 * Walks the plane's list of boxes, 8 by 8 cells each, and widens a rectangle around each live
 * cell, so the work grows with the boxes and not with the plane.
 */
#include "app/live_cell_bounds.h"

#include <algorithm>
#include <limits>

#include "engine/life_plane.h"

namespace morvel {

std::optional<CellBounds> live_cell_bounds(std::uint32_t x, std::uint32_t y) {
    // Starts inside out, so the first live cell sets all four sides and left stays above right if
    // there is none.
    CellBounds bounds{
        std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()};
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        if ((box->cells[0] | box->cells[1]) == 0) {
            continue;
        }
        for (unsigned row = 0; row < 8; ++row) {
            for (unsigned column = 0; column < 8; ++column) {
                if (!box_test_bit(box, column, row)) {
                    continue;
                }
                // The unsigned difference wraps before the cast: with x at 4294967295, a cell at 1
                // gives 2.
                const std::int64_t cx = static_cast<std::int32_t>(box->x + column - x);
                const std::int64_t cy = static_cast<std::int32_t>(box->y + row - y);
                bounds.left = std::min(bounds.left, cx);
                bounds.right = std::max(bounds.right, cx);
                bounds.top = std::min(bounds.top, cy);
                bounds.bottom = std::max(bounds.bottom, cy);
            }
        }
    }
    if (bounds.left > bounds.right) {
        return std::nullopt;
    }
    return bounds;
}

}  // namespace morvel
