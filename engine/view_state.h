#pragma once
// The view state of the main window: which cell its top-left pixel shows, the scale, and the
// size of its client area. The user interface writes it; the engine reads it for Randomize and
// Centre Image, and the pattern reader for the place a pattern lands. reset_engine_globals
// (engine_state.h) puts it back at its start.

#include <cstdint>

namespace morvel {

// The pixel (px, py) shows the cell
// (view_x + shift_down(px, scale_shift - 1), view_y + shift_down(py, scale_shift - 1)); below
// 1x1 it shows the block of cells, aligned on the block's size, that holds that cell.
extern uint32_t view_x;
extern uint32_t view_y;
// The column and row of the cell at the top-left pixel when the program starts: the start value
// of view_x and view_y.
constexpr uint32_t start_view_origin = 2100000000;
// 1..5: a cell is 1 << (scale_shift - 1) pixels square (1x1 to 16x16); 0, -1, -2, -3: a pixel
// shows 1 << (1 - scale_shift) cells square (1:2 to 1:16). Starts 3, 4x4.
extern int16_t scale_shift;
constexpr int16_t largest_scale = 5;
constexpr int16_t smallest_scale = -3;
// The main window's client area in pixels; both start 0, until the window has one.
extern int16_t client_width;
extern int16_t client_height;

// The view's shifts at every scale: value >> shift (the floor of the quotient) for a shift of 0 or
// more, value * 2^-shift for a negative one, where the cells are smaller than a pixel.
inline int32_t shift_down(int32_t value, int shift) {
    return shift >= 0 ? value >> shift : value * (int32_t{1} << -shift);
}

}  // namespace morvel
