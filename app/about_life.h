#pragma once
// The About box's small Life: a 30x30 grid under Conway's rule, whatever rule the plane uses.
//
// A grid is 32 rows of 32 bytes, row after row, one byte per cell (1 live, 0 dead). Only rows
// and columns 1 to 30 are ever live; row 0, row 31, column 0 and column 31 stay dead and are
// the border that the neighbour sums read, so the interior needs no edge tests.

#include <cstddef>
#include <cstdint>

namespace morvel {

inline constexpr int about_grid_side = 32;
inline constexpr std::size_t about_grid_bytes = about_grid_side * about_grid_side;  // 1024

// Fills the grid from the program's shared pseudo-random sequence, one draw for each of the 1024
// bytes, border included, so that the sequence moves on as far as a fill of every byte takes it;
// about 15 per cent of the interior cells are live. The border's draws are dropped, since a live
// border byte would count as a neighbour in the first step after the fill.
void about_random_fill(std::uint8_t* grid);

// Writes the next generation of `current` into `next` (survive on 2 or 3, birth on 3) with a
// dead border, and tells whether any interior cell of it differs from `snapshot`.
bool about_step(const std::uint8_t* current, std::uint8_t* next, const std::uint8_t* snapshot);

}  // namespace morvel
