#pragma once
// Icon resource 1001: a glider in red cells on a white plate, the way the program draws cells.
// It is 32 x 32 pixels; the window system scales it down to 16 x 16, where each cell is still a
// clear 4-pixel square.

#include <span>

#include "platform/win_resources.h"

namespace morvel {

std::span<const IconTemplate> program_icons();

}  // namespace morvel
