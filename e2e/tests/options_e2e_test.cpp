// The real morvel under a private X server with a window manager: a new rule typed into the
// Options dialog rules the next single step of cells drawn with the mouse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/e2e_fixture.h"

namespace e2e {
namespace {

const Color background_white{255, 255, 255};
const Color cell_red{255, 0, 0};
// The program starts at scale 3: a cell is 4 x 4 pixels.
constexpr int cell_pixels = 4;

using OptionsE2eTest = E2eTest;

TEST_F(OptionsE2eTest, SeedsTypedIntoOptionsRulesTheNextStep) {
    start_window_manager(WindowManagerKind::openbox);
    ChildProcess& morvel = start_program(MORVEL_E2E_PROGRAM);
    const WindowId window = desktop().wait_for_window("^Morvel$", morvel.pid());
    desktop().focus(window);

    // The first cell drawn shows where the cell grid lies in the window.
    const Point first_click{300, 300};
    desktop().click(window, first_click);
    Rect anchor;
    desktop().wait_for_screen(window, "first-cell", [&](const Image& shot) {
        const auto square = bounds_of_color(shot, cell_red);
        return square && (anchor = *square, true);
    });
    // An L of four cells at columns 4..6 of row 4 and column 4 of row 5 of a 12 x 10 block.
    const CellBlock block{anchor.x - 4 * cell_pixels, anchor.y - 4 * cell_pixels, cell_pixels, 12,
                          10};
    for (const auto& [column, row] : {std::pair{5, 4}, {6, 4}, {4, 5}}) {
        desktop().click(window, {block.origin_x + column * cell_pixels + 1,
                                 block.origin_y + row * cell_pixels + 1});
    }
    const std::vector<std::string> drawn = {
        "............", "............", "............", "............", "....OOO.....",
        "....O.......", "............", "............", "............", "............",
    };
    std::vector<std::string> before;
    desktop().wait_for_screen(window, "drawn", [&](const Image& shot) {
        return (before = read_cells(shot, block, background_white)) == drawn;
    });
    ASSERT_EQ(before, drawn);

    // Seeds: nothing survives, and a dead cell with exactly two live neighbours is born. From
    // OK, the first control, Tab reaches the survive field and then the birth field.
    desktop().type("O");
    const WindowId options = desktop().wait_for_window("^Morvel Options$", morvel.pid());
    desktop().focus(options);
    desktop().key({"Tab", "Tab", "End", "BackSpace", "BackSpace", "Tab", "End", "BackSpace"});
    desktop().type("2");
    desktop().screenshot(options, "seeds-typed");
    desktop().key({"Return"});
    ASSERT_TRUE(desktop().wait_for_no_window("^Morvel Options$", morvel.pid()));

    desktop().focus(window);
    desktop().type("o");
    const std::vector<std::string> seeds_step = {
        "............", "............", "............", "....O.O.....", "...O........",
        "...O..O.....", "............", "............", "............", "............",
    };
    std::vector<std::string> after;
    desktop().wait_for_screen(window, "stepped", [&](const Image& shot) {
        return (after = read_cells(shot, block, background_white)) != drawn;
    });
    EXPECT_EQ(after, seeds_step);

    desktop().type("Q");
    EXPECT_EQ(morvel.wait_for_exit(milliseconds(10000)), exit_code(0));
}

}  // namespace
}  // namespace e2e
