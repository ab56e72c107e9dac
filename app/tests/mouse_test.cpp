// Drawing and erasing cells with the left button: what a drag changes, the captured mouse
// outside the window, a failing set_cell, and a drag whose release never came.

#include "app/app_state.h"
#include "app/edit_history.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/box_records.h"
#include "engine/life_plane.h"
#include "engine/view_state.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

constexpr std::uint32_t origin = 2100000000;

// At scale 3 a cell is 4 pixels: the cell (cx, cy) of the view has its centre at this pixel.
POINT cell_centre(int cx, int cy) {
    return POINT{4 * cx + 2, 4 * cy + 2};
}

Action press_at(int cx, int cy) {
    return [=](platform::HeadlessBackend& b) { b.mouse_down(main_hwnd, cell_centre(cx, cy)); };
}
Action move_to(int cx, int cy) {
    return [=](platform::HeadlessBackend& b) { b.mouse_move(main_hwnd, cell_centre(cx, cy)); };
}
Action release_at(int cx, int cy) {
    return [=](platform::HeadlessBackend& b) { b.mouse_up(main_hwnd, cell_centre(cx, cy)); };
}

bool live(int cx, int cy) {
    return test_cell(origin + static_cast<std::uint32_t>(cx),
                     origin + static_cast<std::uint32_t>(cy)) != 0;
}

using MouseTest = ProgramTest;

TEST_F(MouseTest, ADragFromADeadCellOnlyDraws) {
    EXPECT_EQ(run({
                  at_idle([] { set_cell(origin + 12, origin + 10); }),
                  press_at(10, 10),
                  at_idle([] {
                      EXPECT_EQ(window().drag_mode, 1);
                      EXPECT_EQ(GetCapture(), main_hwnd);
                  }),
                  move_to(11, 10),
                  move_to(12, 10),  // live already: stays live
                  move_to(14, 10),  // 13 is skipped by the fast move
                  release_at(14, 10),
                  at_idle([] {
                      EXPECT_TRUE(live(10, 10));
                      EXPECT_TRUE(live(11, 10));
                      EXPECT_TRUE(live(12, 10));
                      EXPECT_FALSE(live(13, 10));
                      EXPECT_TRUE(live(14, 10));
                      EXPECT_EQ(window().drag_mode, -1);
                      EXPECT_FALSE(GetCapture());
                  }),
                  move_to(15, 10),  // after the release: nothing
                  at_idle([] { EXPECT_FALSE(live(15, 10)); }),
              }),
              0);
}

TEST_F(MouseTest, ADragFromALiveCellOnlyErases) {
    EXPECT_EQ(run({
                  at_idle([] {
                      set_cell(origin + 10, origin + 10);
                      set_cell(origin + 12, origin + 10);
                  }),
                  press_at(10, 10),
                  at_idle([] { EXPECT_EQ(window().drag_mode, 0); }),
                  move_to(11, 10),  // dead: stays dead
                  move_to(12, 10),
                  release_at(12, 10),
                  at_idle([] {
                      EXPECT_FALSE(live(10, 10));
                      EXPECT_FALSE(live(11, 10));
                      EXPECT_FALSE(live(12, 10));
                  }),
              }),
              0);
}

TEST_F(MouseTest, TheCapturedMouseLeftOfTheWindowDrawsCellsLeftOfTheView) {
    EXPECT_EQ(run({
                  press_at(0, 3),
                  [](platform::HeadlessBackend& b) {
                      b.mouse_move(main_hwnd, POINT{-7, 14});
                  },
                  release_at(0, 3),
                  at_idle([] {
                      // -7 >> 2 is -2: two cells left of view_x.
                      EXPECT_TRUE(test_cell(origin - 2, origin + 3));
                      EXPECT_FALSE(test_cell(origin - 1, origin + 3));
                  }),
              }),
              0);
}

TEST_F(MouseTest, ASetCellThatFailsEndsTheDragAndStopsTheRun) {
    EXPECT_EQ(run({
                  // One box record: the drag's first cell takes it, a cell 20 to the right
                  // needs another.
                  at_idle([] { set_box_record_limit(1); }),
                  keys("g"),
                  press_at(10, 10),
                  move_to(30, 10),
                  at_idle([] {
                      EXPECT_EQ(window().drag_mode, -1);
                      EXPECT_FALSE(live(30, 10));
                      EXPECT_EQ(run_state, 0) << "the engine's report stops the run";
                  }),
                  move_to(11, 10),  // the drag is over: the box of cell 10 would take it
                  release_at(11, 10),
                  at_idle([] { EXPECT_FALSE(live(11, 10)); }),
              }),
              0);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_EQ(backend.message_boxes()[0].request.text, "create(): malloc error");
}

TEST_F(MouseTest, APressWhoseSetCellFailsDrawsNothingTakesNoCaptureAndRecordsNoStep) {
    EXPECT_EQ(run({
                  at_idle([] { set_box_record_limit(0); }),
                  press_at(10, 10),
                  at_idle([] {
                      EXPECT_EQ(window().drag_mode, -1);
                      EXPECT_FALSE(GetCapture());
                      EXPECT_FALSE(live(10, 10));
                      EXPECT_FALSE(edit_history.can_undo());
                  }),
              }),
              0);
    EXPECT_EQ(backend.message_boxes().size(), 1u);
}

TEST_F(MouseTest, ADragWhoseCaptureWasTakenAwayEndsAtTheNextMove) {
    EXPECT_EQ(run({
                  press_at(10, 10),
                  at_idle([] { ReleaseCapture(); }),  // as a dialog opened mid-drag does
                  move_to(11, 10),
                  at_idle([] {
                      EXPECT_FALSE(live(11, 10));
                      EXPECT_EQ(window().drag_mode, -1);
                  }),
              }),
              0);
}

}  // namespace
}  // namespace morvel::testing_support
