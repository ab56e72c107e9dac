/*
 * Drives the about box and its small Life animation through a headless window backend. A test
 * queues its steps with script and tick_then first and calls execute() last, because the steps run
 * while execute() has the box open. The steps write and read the box's own two grids and its
 * surface directly. They also watch the global random_seed: a refill takes one draw per cell, so
 * the seed shows whether and how often the grid was filled.
 */
#include "app/about_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/about_life.h"
#include "dialog_fixture.h"
#include "engine/engine_heap.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"

namespace morvel::testing {
namespace {

using platform::HeadlessBackend;

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF dialog_grey = RGB(192, 192, 192);

// Whether the timer was still there once the box had closed.
class ObservedAbout : public AboutDialog {
  public:
    using AboutDialog::AboutDialog;
    // The base class closes first, so the two probes see what it left behind. KillTimer returns
    // FALSE when the window has no such timer, so timer_left turns FALSE only if the box had
    // stopped it already.
    void closing(int id) override {
        AboutDialog::closing(id);
        timer_left = KillTimer(hwnd, 1);
        grids_left = current_grid != nullptr || previous_grid != nullptr;
    }
    // Both members start at the failing value, so a box whose closing() never ran cannot pass the
    // EXPECT_FALSE checks.
    BOOL timer_left = TRUE;
    bool grids_left = true;
};

// Repeats the generator's step once per draw, wrapping modulo 2^32 through unsigned arithmetic.
// From seed 1 a single draw gives 22695478.
std::uint32_t seed_after_draws(std::uint32_t seed, int draws) {
    for (int i = 0; i < draws; ++i) {
        seed = seed * 22695477u + 1u;
    }
    return seed;
}

class AboutDialogTest : public DialogTest {
  protected:
    // Puts exactly these interior cells (row, column) on screen as the next tick will see them.
    void show_cells(std::initializer_list<std::pair<int, int>> cells) {
        // Both grids are cleared, which removes the random fill. With the previous grid empty,
        // each shown cell counts as changed, so the next tick draws it.
        std::fill_n(about.current_grid, about_grid_bytes, std::uint8_t{0});
        std::fill_n(about.previous_grid, about_grid_bytes, std::uint8_t{0});
        for (auto [row, column] : cells) {
            about.current_grid[row * about_grid_side + column] = 1;
        }
    }
    // Reads the grid and not the pixels. A tick draws the current generation and then steps it, so
    // after a tick this grid is one generation ahead of the surface.
    bool on_screen(int row, int column) const {
        return about.current_grid[row * about_grid_side + column] != 0;
    }
    // The top-left pixel of the cell's 2x2 square on the dialog's surface.
    COLORREF cell_pixel(HeadlessBackend& b, int row, int column) const {
        // Interior cells count from 1, so cell (1, 1) sits at the origin itself. Cell (5, 4) is at
        // 2 * 3 = 6 pixels to the right and 2 * 4 = 8 pixels down.
        return b.pixel(about.hwnd, about.origin_x + 2 * (column - 1),
                       about.origin_y + 2 * (row - 1));
    }
    void tick_then(std::function<void(HeadlessBackend&)> check, DWORD ticks = 1) {
        // One tick is taken as 100 ms, so 19 ticks wait 1900 ms. The wait has to be queued before
        // the check, as steps run in the order they were queued.
        backend.then_wait(100 * ticks);
        script({std::move(check)});
    }
    void close_with_ok() {
        script({[](HeadlessBackend& b) { b.click_control(b.dialog(), IDOK); }});
    }

    ObservedAbout about{owner};
};

TEST_F(AboutDialogTest, OpensWithAFillOf1024DrawsOfTheSharedSequence) {
    // The seed is set before execute() because the fill happens while the box opens.
    random_seed = 1;
    script({[&](HeadlessBackend&) {
        // The 1024 draws are 32 * 32, one for each cell of the grid, border included.
        EXPECT_EQ(random_seed, seed_after_draws(1, 1024));
        EXPECT_TRUE(std::any_of(about.current_grid, about.current_grid + about_grid_bytes,
                                [](std::uint8_t cell) { return cell != 0; }));
    }});
    script({[](HeadlessBackend& b) { b.press_escape(); }});
    EXPECT_EQ(about.execute(), IDCANCEL);
    // Randomize goes on with the same sequence: the next draw is the 1025th.
    const std::uint32_t expected = (seed_after_draws(1, 1025) >> 16) & 0x7FFF;
    // A draw advances the seed first and then returns its bits 16 to 30, a number from 0 to 32767.
    EXPECT_EQ(random_number(), expected);
}

TEST_F(AboutDialogTest, DrawsOnlyTheCellsThatChangedUnderConwaysRule) {
    // Under B36 the blinker's centre would be born again from six neighbours; Conway's rule
    // lets the plane's rule alone.
    birth_mask = 0b100'1000;
    // Bits 3 and 6 of birth_mask mean birth from three and from six neighbours. The tables are
    // derived from the masks, so they are rebuilt after the change to make B36 the plane's real
    // rule.
    build_rule_tables();
    // Neither colour is one the box draws by itself, so a pixel that still has the marker was not
    // touched, and one with the probe colour was drawn in the background read from the surface.
    constexpr COLORREF marker = RGB(1, 2, 3);
    constexpr COLORREF probe_color = RGB(0, 0, 200);
    script({[&](HeadlessBackend&) {
        // A blinker beside a block.
        show_cells({{5, 4}, {5, 5}, {5, 6}, {10, 10}, {10, 11}, {11, 10}, {11, 11}});
    }});
    tick_then([&](HeadlessBackend& b) {
        for (auto [row, column] : {std::pair{5, 4}, {5, 5}, {5, 6}, {10, 10}, {11, 11}}) {
            EXPECT_EQ(cell_pixel(b, row, column), red) << row << "," << column;
        }
        EXPECT_EQ(cell_pixel(b, 4, 5), dialog_grey) << "not drawn before it is born";
        EXPECT_TRUE(on_screen(4, 5) && on_screen(6, 5) && !on_screen(5, 4));
        // A block cell that will not change, and the background the dead cells take.
        const HDC dc = GetDC(about.hwnd);
        // The offset 2 * 9 is 2 * (10 - 1), the top-left pixel of block cell (10, 10).
        SetPixel(dc, about.origin_x + 2 * 9, about.origin_y + 2 * 9, marker);
        SetPixel(dc, about.origin_x - 10, about.origin_y - 10, probe_color);
        ReleaseDC(about.hwnd, dc);
    });
    tick_then([&](HeadlessBackend& b) {
        EXPECT_EQ(cell_pixel(b, 4, 5), red);
        EXPECT_EQ(cell_pixel(b, 6, 5), red);
        EXPECT_EQ(cell_pixel(b, 5, 4), probe_color) << "died: drawn in the background read";
        EXPECT_EQ(cell_pixel(b, 5, 5), red) << "unchanged";
        EXPECT_EQ(cell_pixel(b, 10, 10), marker) << "unchanged cells are not drawn";
        EXPECT_EQ(generation_count, 0u) << "the plane is not stepped";
        // Where the background cannot be read, the dead cells take the dialog's grey.
        about.origin_x = 4;
    });
    // By this tick the blinker has turned back, so cells (4, 5) and (6, 5) die. With origin_x at
    // 4, the background pixel would be at x = 4 - 10 = -6, outside the window.
    tick_then([&](HeadlessBackend& b) {
        EXPECT_EQ(b.pixel(about.hwnd, 4 + 2 * 4, about.origin_y + 2 * 3), dialog_grey)
            << "row 4 column 5 died";
    });
    close_with_ok();
    EXPECT_EQ(about.execute(), IDOK);
}

TEST_F(AboutDialogTest, AGridThatDiedIsRefilled20TicksLater) {
    std::uint32_t seed_before = 0;
    script({[&](HeadlessBackend&) {
        show_cells({});
        seed_before = random_seed;
    }});
    // After 19 ticks the countdown stands at 1 and no number has been drawn. The twentieth tick
    // brings it to 0 and makes the 1024 draws.
    tick_then(
        [&](HeadlessBackend&) {
            EXPECT_EQ(about.refill_countdown, 1);
            EXPECT_EQ(random_seed, seed_before);
        },
        19);
    tick_then([&](HeadlessBackend&) {
        EXPECT_EQ(about.refill_countdown, 0);
        EXPECT_EQ(random_seed, seed_after_draws(seed_before, 1024));
    });
    close_with_ok();
    about.execute();
}

TEST_F(AboutDialogTest, ASettledGridIsRefilledWithinFortyTicks) {
    std::uint32_t seed_before = 0;
    script({[&](HeadlessBackend&) {
        // The block stands still and the blinker repeats every two generations, so this grid never
        // empties. The refill has to come from noticing that it repeats.
        show_cells({{10, 10}, {10, 11}, {11, 10}, {11, 11}, {20, 4}, {20, 5}, {20, 6}});
        seed_before = random_seed;
    }});
    tick_then([&](HeadlessBackend&) { EXPECT_EQ(random_seed, seed_before); }, 20);
    // Only the span from tick 21 to tick 40 is fixed, not the tick itself, so the seed is compared
    // for inequality and not with an exact number of draws.
    tick_then([&](HeadlessBackend&) { EXPECT_NE(random_seed, seed_before); }, 20);
    close_with_ok();
    about.execute();
}

struct CloseCase {
    const char* name;
    std::function<void(HeadlessBackend&)> close;
    int result;
};

TEST_F(AboutDialogTest, TheTimerStopsHoweverTheBoxCloses) {
    const CloseCase cases[] = {
        {"OK", [](HeadlessBackend& b) { b.click_control(b.dialog(), IDOK); }, IDOK},
        {"Esc", [](HeadlessBackend& b) { b.press_escape(); }, IDCANCEL},
        {"the system menu's Close", [](HeadlessBackend& b) { b.request_close(b.dialog()); },
         IDCANCEL},
    };
    for (const CloseCase& c : cases) {
        ObservedAbout box(owner);
        // Three timer periods pass before the close, so the timer is running when the box has to
        // stop it.
        backend.then_wait(300);
        script({c.close});
        EXPECT_EQ(box.execute(), c.result) << c.name;
        EXPECT_FALSE(box.timer_left) << c.name;
        EXPECT_FALSE(box.grids_left) << c.name;
    }
}

TEST_F(AboutDialogTest, WithoutMemoryForTheGridsItOpensWithoutAnimation) {
    set_heap_failure_after(1);
    const std::uint32_t seed_before = random_seed;
    // Five periods with the seed unmoved show that neither the opening nor a later tick tried to
    // fill a grid.
    tick_then(
        [&](HeadlessBackend&) {
            EXPECT_EQ(about.current_grid, nullptr);
            EXPECT_EQ(random_seed, seed_before);
        },
        5);
    close_with_ok();
    EXPECT_EQ(about.execute(), IDOK);
    EXPECT_FALSE(about.timer_left) << "no timer was ever set";
}

}  // namespace
}  // namespace morvel::testing
