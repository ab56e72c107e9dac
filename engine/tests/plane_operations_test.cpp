/*
 * Exercises the operations that act on the whole plane at once: random filling, centring, clearing
 * and marking as changed. The tests set up cells and a view, run one operation and compare the
 * plane, the view, the seed or the recorded user-interface calls with what is expected. The
 * fixture keeps the client area at 640 x 480 pixels, from which the expected rows, columns and
 * draws follow. Tests pick scale_shift themselves where the cell size matters, and empty ui.calls
 * where earlier calls would get into the comparison.
 */
#include <vector>

#include "engine/generation_step.h"
#include "engine/tests/plane_checker.h"
#include "engine/tests/plane_fixture.h"
#include "engine/view_state.h"

namespace morvel::testing {
namespace {

class PlaneOperationsTest : public PlaneTest {
  protected:
    // The base SetUp goes first because it puts the engine globals back to their start values.
    // 2100000000 is a multiple of 8, so the top left cell of the view is also the origin of a box.
    void SetUp() override {
        PlaneTest::SetUp();
        view_x = 2100000000;
        view_y = 2100000000;
        client_width = 640;
        client_height = 480;
    }
};

// Replays the seed from 1 in wrapping 32-bit arithmetic. After one draw it is 0x015A4E36, whose
// upper half, 0x015A, is the 346 expected below as the first random number.
uint32_t seed_after(int draws) {
    uint32_t seed = 1;
    for (int i = 0; i < draws; ++i) {
        seed = seed * 0x015A4E35u + 1;
    }
    return seed;
}

TEST_F(PlaneOperationsTest, FirstRandomNumbers) {
    const std::vector<uint32_t> draws = {random_number(), random_number(), random_number(),
                                         random_number()};
    EXPECT_EQ(draws, (std::vector<uint32_t>{346, 130, 10982, 1090}));
}

struct RandomizeCase {
    const char* name;
    // A cell is 2^(scale_shift - 1) pixels wide: 16 at 5, so 640 x 480 pixels show 40 columns and
    // 30 rows.
    int16_t scale_shift;
    // Expected as 640 * 480 >> (scale_shift + 6): 307200 >> 11 = 150 at 5 and 307200 >> 7 = 2400
    // at 1.
    int draws;           // each places one cell, drawing row then column
    uint32_t first_row;  // of the first cell, relative to the view
    uint32_t first_column;
    uint32_t rows;  // the visible area
    uint32_t columns;
};

TEST_F(PlaneOperationsTest, RandomizeDrawsOverTheVisibleCells) {
    const RandomizeCase cases[] = {
        {"16x16 cells", 5, 150, 346 % 30, 130 % 40, 30, 40},
        {"1x1 cells", 1, 2400, 346 % 480, 130 % 640, 480, 640},
        {"4x4 cells", 3, 600, 346 % 120, 130 % 160, 120, 160},
    };
    for (const RandomizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_plane();
        random_seed = 1;
        scale_shift = c.scale_shift;
        // clear_plane has recorded a status repaint, which must not count below.
        ui.calls.clear();
        randomize();
        EXPECT_EQ(random_seed, seed_after(2 * c.draws));
        EXPECT_EQ(test_cell(view_x + c.first_column, view_y + c.first_row), 1);
        const std::set<Cell> cells = live_cells();
        EXPECT_LE(cells.size(), static_cast<std::size_t>(c.draws));
        // Two draws can land on the same cell, so fewer cells than draws may be live; 150 draws
        // must leave more than 135.
        EXPECT_GT(cells.size(), static_cast<std::size_t>(c.draws * 9 / 10));
        EXPECT_EQ(cell_count, cells.size());
        for (auto [x, y] : cells) {
            // The unsigned subtraction checks both sides: a cell left of the view wraps to a huge
            // distance and fails too.
            ASSERT_LT(x - view_x, c.columns);
            ASSERT_LT(y - view_y, c.rows);
        }
        EXPECT_EQ(ui.calls, (std::vector<std::string>{"repaint main"}));
    }
    EXPECT_EQ(test_cell(view_x + 10, view_y + 16), 0);  // the 16x16 row and column, cleared since
}

TEST_F(PlaneOperationsTest, RandomizeAddsToLiveCellsAndRepaintsAnOpenBoxesView) {
    // Lies outside the view, where randomize places nothing, so it survives only if the plane is
    // not cleared first.
    set_cell(view_x - 5, view_y - 5);
    ui.boxes_view_open = true;
    scale_shift = 5;
    randomize();
    EXPECT_EQ(test_cell(view_x - 5, view_y - 5), 1);
    EXPECT_EQ(test_cell(view_x + 10, view_y + 16), 1);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"repaint main", "repaint boxes_view"}));
}

TEST_F(PlaneOperationsTest, RandomizeMarksEveryBoxChanged) {
    set_cell(view_x + 1, view_y + 1);
    generation_step();
    set_cell(view_x + 1, view_y + 1);
    // Makes sure there is something to zero. The set_cell before it guarantees that find_box has a
    // box to return.
    find_box(view_x, view_y)->old_cells[0] = 0xFF;
    randomize();
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        ASSERT_EQ(box->old_cells[0] | box->old_cells[1], 0u);
    }
}

TEST_F(PlaneOperationsTest, RandomizeInAWindowWithoutAWholeRowPlacesNothing) {
    scale_shift = 5;
    client_height = 15;  // less than one 16-pixel row, yet 640 * 15 >> 11 = 4 draws
    randomize();
    EXPECT_EQ(box_count, 0u);
    // Still the start value: not a single number was drawn for the zero rows.
    EXPECT_EQ(random_seed, 1u);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"repaint main"}));
}

TEST_F(PlaneOperationsTest, RandomizeStopsAtTheFirstFailedSetCell) {
    scale_shift = 1;
    set_box_record_limit(5);
    randomize();
    EXPECT_EQ(box_count, 5u);
    std::vector<std::string> expected = {
        "send_command main 5",
        "message_box owner=main icon=exclamation caption=Morvel text=create(): malloc error",
        "repaint main"};
    EXPECT_EQ(ui.calls, expected);
    int draws = 0;
    // Recovers the number of draws from the final seed. A full run takes 2 * 2400, which bounds
    // the search if nothing matches.
    while (draws < 2 * 2400 && seed_after(draws) != random_seed) {
        ++draws;
    }
    EXPECT_GE(draws, 2 * 5);  // one row and one column for each of the five cells placed
    EXPECT_LT(draws, 2 * 100);
    EXPECT_EQ(check_plane(), "");
}

struct CentreCase {
    const char* name;
    std::vector<Cell> cells;
    int16_t scale_shift;
    uint32_t view_x;
    uint32_t view_y;
};

TEST_F(PlaneOperationsTest, CentreImagePutsTheAverageBoxOriginInTheMiddle) {
    // The expected view is the average origin less half the visible cells. At scale 4 these are 80
    // x 60, so one box at 2100000000 gives 40 and 30 less. In the last case the x origins add up
    // to 0x1FFFFFFE8, half of which is 0xFFFFFFF4; a sum cut to 32 bits would give 0x7FFFFFF4.
    const CentreCase cases[] = {
        {"one box at 8x8 cells", {{2100000003, 2100000007}}, 4, 2100000000 - 40, 2100000000 - 30},
        {"two boxes, 16x16 cells", {{0, 0}, {1000, 2000}}, 5, 500 - 20, 1000 - 15},
        {"average near 0 wraps below 0", {{8, 8}}, 4, 0xFFFFFFFFu - 31, 0xFFFFFFFFu - 21},
        {"origins summed exactly beyond 32 bits",
         {{0xFFFFFFF8u, 16}, {0xFFFFFFF0u, 16}},
         1,
         0xFFFFFFF4u - 320,
         0xFFFFFFFFu - 223},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_plane();
        for (auto [x, y] : c.cells) {
            set_cell(x, y);
        }
        scale_shift = c.scale_shift;
        ui.calls.clear();
        centre_image();
        EXPECT_EQ(view_x, c.view_x);
        EXPECT_EQ(view_y, c.view_y);
        EXPECT_EQ(ui.calls, (std::vector<std::string>{"repaint main"}));
    }
}

TEST_F(PlaneOperationsTest, CentreImageCountsOnlyBoxesThatHeldCells) {
    set_cell(2100000000, 2100000000);  // dies in the step, leaving four empty boxes
    // A 2x2 block in rows and columns 3 and 4 of one box, away from its edges, so it needs no
    // neighbouring boxes.
    set_cell(3000000000u + 3, 3000000000u + 3);
    set_cell(3000000000u + 4, 3000000000u + 3);
    set_cell(3000000000u + 3, 3000000000u + 4);
    set_cell(3000000000u + 4, 3000000000u + 4);
    generation_step();
    scale_shift = 4;
    centre_image();
    EXPECT_EQ(view_x, 3000000000u - 40);
    EXPECT_EQ(view_y, 3000000000u - 30);
}

TEST_F(PlaneOperationsTest, CentreImageOnAnEmptyPlaneChangesNothing) {
    set_cell(5, 5);
    clear_plane();
    ui.calls.clear();
    centre_image();
    // Without boxes there is no average to take, so the view stays and no repaint is asked for.
    EXPECT_EQ(view_x, 2100000000u);
    EXPECT_EQ(view_y, 2100000000u);
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(PlaneOperationsTest, ClearPlaneEmptiesEverythingAndRepaintsStatus) {
    for (uint32_t i = 0; i < 50; ++i) {
        set_cell(i * 37, i * 91);
    }
    generation_step();
    ui.calls.clear();
    clear_plane();
    EXPECT_EQ(generation_count, 0u);
    EXPECT_EQ(box_count, 0u);
    EXPECT_EQ(cell_count, 0u);
    for (uint32_t i = 0; i < 50; ++i) {
        ASSERT_EQ(find_box(i * 37, i * 91), nullptr);
    }
    EXPECT_EQ(check_plane(), "");
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"repaint status"}));
    // The cell for i = 2 again: one new box shows that the cleared plane is usable and nothing of
    // the old one is left.
    EXPECT_EQ(set_cell(74, 182), 0);
    EXPECT_EQ(box_count, 1u);
}

TEST_F(PlaneOperationsTest, MarkAllChangedZeroesOldCellsAndRepaints) {
    set_cell(1, 1);
    set_cell(100, 100);
    for (Box* box = box_list; box != nullptr; box = box->list_next) {
        box->old_cells[0] = box->old_cells[1] = 0xABCD;
    }
    ui.boxes_view_open = true;
    mark_all_changed(0);
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        EXPECT_EQ(box->old_cells[0] | box->old_cells[1], 0u);
    }
    mark_all_changed(1);
    ui.boxes_view_open = false;
    mark_all_changed(1);
    // One line from the call with 0, although the boxes view was open, two from the call with 1,
    // and one after the view was closed.
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"repaint main", "repaint main",
                                                  "repaint boxes_view", "repaint main"}));
}

}  // namespace
}  // namespace morvel::testing
