#pragma once
// Whole-plane operations of the user's commands.

#include <cstdint>

#include "engine/engine_state.h"

namespace morvel {

// Empties the plane (counters to 0) and has the Status window repainted.
void clear_plane();
// Scatters random live cells over the visible area, then marks everything changed.
void randomize();
// Moves the view so that the average origin of the live boxes lies in the window's middle.
void centre_image();
// Zeroes every box's old_cells and repaints the main window, and the Boxes View when asked.
void mark_all_changed(int also_boxes_view);

// The program's pseudo-random sequence from random_seed (engine_state.h); each draw is
// 0..32767.
uint32_t random_number();

}  // namespace morvel
