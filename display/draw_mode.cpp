/*
 * Chooses the cell shape from the scale and the raised flag; scale 2 stays flat even with the flag
 * set.
 */
#include "display/draw_mode.h"

namespace morvel {

DrawMode draw_mode(std::int16_t scale, std::int16_t raised_cells) {
    if (scale <= 1) {
        return DrawMode::pixel;
    }
    if (scale >= 3 && raised_cells) {
        return DrawMode::raised;
    }
    return DrawMode::flat;
}

}  // namespace morvel
