#pragma once
// How a cell is drawn at a scale: one pixel, a flat square, or a raised bitmap.

#include <cstdint>

#include "platform/win_types.h"

namespace morvel {

enum class DrawMode {
    pixel,   // scale 1: one pixel per cell
    flat,    // a square of the live or the background colour
    raised,  // scales 3 to 5 with 3D cells: the raised-cell bitmap of the scale
};

// scale 1..5 (scale_shift); 3D cells apply only from scale 3, where a cell is large enough to show
// them.
DrawMode draw_mode(std::int16_t scale, std::int16_t raised_cells);

// Side of a cell in pixels: 1, 2, 4, 8 or 16.
inline int cell_pixels(std::int16_t scale) {
    return 1 << (scale - 1);
}

// Side of a flat square: the whole cell at scale 2, one pixel less from scale 3, so that a line
// of background stays along the right and bottom of every cell.
inline int flat_square_pixels(std::int16_t scale) {
    const int pixels = cell_pixels(scale);
    return scale <= 2 ? pixels : pixels - 1;
}

}  // namespace morvel
