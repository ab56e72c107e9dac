#pragma once
// The colour blend: with colour advance on, the live colour moves from each colour of the table
// to the next over col_speed generations, and round again after the last. The Color Blends
// dialog edits the table and the settings file stores it; the table is blend_colors,
// blend_count and col_speed (display_state.h).

#include <cstdint>

#include "display/display_state.h"
#include "platform/win_types.h"

namespace morvel {

// Red, green, blue, magenta, yellow, cyan; col_speed 32.
void set_default_blend_table();
// Appends a colour; false, storing nothing, when the table is full.
bool append_blend_color(COLORREF color);

// The blend colour of the generation: phase k = g / col_speed moves from colour k to colour
// k + 1 (both modulo blend_count), t = g mod col_speed generations into it, each component
// ((col_speed - t) * c1 + t * c2) / col_speed truncated. An empty table or a col_speed of 0 has
// no blend: the result is then cell_color.
COLORREF blend_color(std::uint16_t generation);

// The live colour for paint_changed and paint_all: the blend colour of the low 16 bits of the
// generation count when colour advance is on, else cell_color. Stored in draw_color as well.
COLORREF choose_draw_color();

}  // namespace morvel
