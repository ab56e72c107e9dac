/*
 * Checks the step and the random fill of the about box's grid on plain arrays, without a window.
 * The step reads one grid, writes the next and returns whether the interior differs from a third
 * grid, the snapshot. The rule masks and the random seed are globals shared with other tests, so a
 * test that changes them puts them back at its end.
 */
#include "app/about_life.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/plane_operations.h"
#include "engine/rule_tables.h"

namespace morvel {
namespace {

using Grid = std::array<std::uint8_t, about_grid_bytes>;
using Cells = std::vector<std::pair<int, int>>;  // (row, column)

// The grid starts zeroed, so the cells not listed are dead. With 32 cells to a row, cell (5, 4)
// has index 5 * 32 + 4 = 164.
Grid grid_of(const Cells& cells) {
    Grid grid{};
    for (auto [row, column] : cells) {
        grid[row * about_grid_side + column] = 1;
    }
    return grid;
}

struct StepCase {
    const char* name;
    Cells before;
    Cells after;
};

TEST(AboutLife, StepsUnderConwaysRuleWhateverTheMasksSay) {
    const StepCase cases[] = {
        {"a blinker turns", {{5, 4}, {5, 5}, {5, 6}}, {{4, 5}, {5, 5}, {6, 5}}},
        {"a block stays", {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
        // Under B36/S23 the middle cell would be born from its six neighbours; here it is not.
        {"six neighbours bear nothing",
         {{10, 9}, {10, 10}, {10, 11}, {12, 9}, {12, 10}, {12, 11}},
         {{9, 10}, {10, 10}, {12, 10}, {13, 10}}},
        {"a lone cell dies", {{30, 30}}, {}},
        // A blinker at the edge: the dead border cuts it.
        {"the border is dead", {{1, 29}, {1, 30}}, {}},
    };
    const std::uint16_t saved_birth = birth_mask;
    const std::uint16_t saved_survive = survive_mask;
    birth_mask = 0b100'1000;  // B36
    survive_mask = 0b1100;
    for (const StepCase& c : cases) {
        const Grid current = grid_of(c.before);
        Grid next;
        // A value that is neither dead nor live fills the output first. The comparison of whole
        // grids then holds only if the step wrote each byte, the border's included.
        next.fill(7);
        const Grid empty{};
        about_step(current.data(), next.data(), empty.data());
        EXPECT_EQ(next, grid_of(c.after)) << c.name;
    }
    birth_mask = saved_birth;
    survive_mask = saved_survive;
}

TEST(AboutLife, TheStepReportsADifferenceFromTheSnapshotInTheInteriorOnly) {
    const Grid block = grid_of({{1, 1}, {1, 2}, {2, 1}, {2, 2}});
    Grid next{};
    // A block does not change under the rule, so its step matches a snapshot of itself and the
    // result is false.
    EXPECT_FALSE(about_step(block.data(), next.data(), block.data()));
    const Grid empty{};
    EXPECT_TRUE(about_step(block.data(), next.data(), empty.data()));
    // A snapshot whose border differs still matches: the border is not compared.
    Grid snapshot = block;
    // The first and the last byte are two corners of the border.
    snapshot[0] = 1;
    snapshot[about_grid_bytes - 1] = 1;
    EXPECT_FALSE(about_step(block.data(), next.data(), snapshot.data()));
}

TEST(AboutLife, TheFillTakes1024DrawsAndLeavesTheBorderDead) {
    const std::uint32_t saved_seed = random_seed;
    random_seed = 12345;
    Grid grid{};
    about_random_fill(grid.data());
    const std::uint32_t after_fill = random_seed;

    // Starting again from the same seed replays the draws of the fill, so the loop can predict
    // each cell.
    random_seed = 12345;
    int live = 0;
    for (int row = 0; row < about_grid_side; ++row) {
        for (int column = 0; column < about_grid_side; ++column) {
            // The draw, from 0 to 32767, is scaled to 0 to 99. Draws up to 4915 give 14 or less
            // and make a live cell, while 4916 gives 15. Border cells use up a draw too, which
            // keeps the sequence in step.
            const bool drawn_live = random_number() * 100 / 32768 < 15;
            const bool border = row == 0 || row == 31 || column == 0 || column == 31;
            EXPECT_EQ(grid[row * about_grid_side + column], drawn_live && !border ? 1 : 0)
                << row << "," << column;
            live += grid[row * about_grid_side + column];
        }
    }
    // Equal seeds show that the fill took exactly as many draws as this loop.
    EXPECT_EQ(random_seed, after_fill);
    EXPECT_GT(live, 90);  // about 15 per cent of 900
    EXPECT_LT(live, 180);
    random_seed = saved_seed;
}

}  // namespace
}  // namespace morvel
