/*
 * Seeds and steps Life on byte grids the caller owns. The step reads one grid and writes another,
 * which the caller swaps between calls; both functions write a dead border, keeping the next
 * step's neighbour reads in bounds.
 */
#include "app/about_life.h"

#include "engine/plane_operations.h"

namespace morvel {
namespace {

constexpr int side = about_grid_side;
constexpr std::uint32_t random_range = 32768;  // random_number() gives 0..32767
constexpr std::uint32_t live_percent = 15;

}  // namespace

void about_random_fill(std::uint8_t* grid) {
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            // Draws 0 to 4915 give live cells: 4915 * 100 / 32768 is 14, while 4916 gives 15.
            const bool live = random_number() * 100 / random_range < live_percent;
            const bool border = row == 0 || row == side - 1 || column == 0 || column == side - 1;
            grid[row * side + column] = live && !border ? 1 : 0;
        }
    }
}

// `next` must not be `current`, since later cells still read the old neighbours; its former
// contents don't matter, as every byte is overwritten.
bool about_step(const std::uint8_t* current, std::uint8_t* next, const std::uint8_t* snapshot) {
    for (int column = 0; column < side; ++column) {
        next[column] = 0;
        next[(side - 1) * side + column] = 0;
    }
    bool changed = false;
    for (int row = 1; row < side - 1; ++row) {
        const std::uint8_t* above = current + (row - 1) * side;
        const std::uint8_t* here = current + row * side;
        const std::uint8_t* below = current + (row + 1) * side;
        std::uint8_t* target = next + row * side;
        target[0] = 0;
        target[side - 1] = 0;
        for (int column = 1; column < side - 1; ++column) {
            const int neighbours = above[column - 1] + above[column] + above[column + 1] +
                                   here[column - 1] + here[column + 1] + below[column - 1] +
                                   below[column] + below[column + 1];
            const bool live =
                here[column] != 0 ? (neighbours == 2 || neighbours == 3) : neighbours == 3;
            target[column] = live ? 1 : 0;
            // An older snapshot also catches oscillators: a blinker matches whenever the two
            // generations are an even number apart.
            if (target[column] != snapshot[row * side + column]) {
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace morvel
