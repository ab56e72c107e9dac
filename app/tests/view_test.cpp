// Scale, zoom at a point, resizing, re-centring with the right button and the scrolling steps of
// a window one pixel wide.

#include "app/command_ids.h"
#include "display/main_window_link.h"
#include "engine/engine_ui.h"
#include "program_test.h"

namespace morvel::testing_support {
namespace {

// The view's coordinates at the start of a run; the tests measure moves from here.
constexpr std::uint32_t origin = 2100000000;

// The unsigned subtraction wraps and the cast makes it signed, so a view one cell left of the
// origin gives -1.
std::int32_t moved_x() {
    return static_cast<std::int32_t>(view_x - origin);
}
std::int32_t moved_y() {
    return static_cast<std::int32_t>(view_y - origin);
}

using ViewTest = ProgramTest;

// Half of 640 by 480 is 80 by 60 cells at scale 3 and 20 by 15 at scale 5, so the origin moves by
// 60 and 45. These shifts leave no remainder, so going back gives exactly 0.
TEST_F(ViewTest, ScaleFiveFromThreeIn640By480KeepsTheCentreCell) {
    EXPECT_EQ(run({
                  menu(command::for_scale(5)),
                  at_idle([] {
                      EXPECT_EQ(scale_shift, 5);
                      EXPECT_EQ(moved_x(), 80 - 20);
                      EXPECT_EQ(moved_y(), 60 - 15);
                  }),
                  menu(command::for_scale(5)),  // the scale already set: nothing
                  at_idle([] { EXPECT_EQ(moved_x(), 60); }),
                  menu(command::for_scale(3)),
                  at_idle([] {
                      EXPECT_EQ(moved_x(), 0);
                      EXPECT_EQ(moved_y(), 0);
                  }),
              }),
              0);
}

TEST_F(ViewTest, ZoomInAndOutAtTheMouseGivesBackTheSameView) {
    EXPECT_EQ(run({
                  [](platform::HeadlessBackend& b) {
                      // The zoom reads the cursor in screen coordinates and converts it; a point
                      // outside the client area would make it use the centre instead.
                      b.set_cursor_position(screen_point(POINT{100, 50}));
                  },
                  keys("+"),
                  at_idle([] {
                      EXPECT_EQ(scale_shift, 4);
                      // Zooming in shifts by the scale before the change: 100 >> 3 is 12 and 50 >>
                      // 3 is 6.
                      EXPECT_EQ(moved_x(), 100 >> 3);
                      EXPECT_EQ(moved_y(), 50 >> 3);
                  }),
                  keys("+"),
                  keys("+"),  // at 16x16 already: nothing
                  at_idle([] { EXPECT_EQ(scale_shift, 5); }),
                  keys("---"),
                  at_idle([] {
                      // The x moves are +12 and +6 going in, then -6, -12 and -25 going out, which
                      // leaves -25.
                      EXPECT_EQ(scale_shift, 2);
                      EXPECT_EQ(moved_x(), -(100 >> 2));
                      EXPECT_EQ(moved_y(), -(50 >> 2));
                  }),
                  keys("-"),
                  keys("-"),  // at 1x1 already: nothing
                  keys("++"),
                  at_idle([] {
                      // The step to scale 1 takes off another 50, and the two steps in add 50 and
                      // 25, so x is back at 0.
                      EXPECT_EQ(scale_shift, 3);
                      EXPECT_EQ(moved_x(), 0);
                      EXPECT_EQ(moved_y(), 0);
                  }),
              }),
              0);
}

TEST_F(ViewTest, ResizingKeepsTheCentreCell) {
    EXPECT_EQ(run({
                  [](platform::HeadlessBackend& b) { b.resize_client(main_hwnd, 320, 240); },
                  at_idle([] {
                      EXPECT_EQ(client_width, 320);
                      EXPECT_EQ(client_height, 240);
                      EXPECT_EQ(moved_x(), (640 >> 3) - (320 >> 3));
                      EXPECT_EQ(moved_y(), (480 >> 3) - (240 >> 3));
                  }),
              }),
              0);
}

TEST_F(ViewTest, RightClickRecentresOnTheClickedCell) {
    EXPECT_EQ(run({
                  [](platform::HeadlessBackend& b) {
                      // A click on the exact centre must move nothing.
                      b.right_click(main_hwnd, POINT{320, 240});
                  },
                  at_idle([] {
                      EXPECT_EQ(moved_x(), 0);
                      EXPECT_EQ(moved_y(), 0);
                  }),
                  [](platform::HeadlessBackend& b) {
                      b.right_click(main_hwnd, POINT{1, 477});
                  },
                  at_idle([] {
                      EXPECT_EQ(moved_x(), (1 - 320) >> 2);  // floor: -80
                      // 237 >> 2 is 59; at scale 3 a cell is 4 pixels wide, hence the shift by 2.
                      EXPECT_EQ(moved_y(), (477 - 240) >> 2);
                  }),
              }),
              0);
}

// The resize itself moves view_x by 80 cells to keep the centre, so it is set back to the origin
// before the keys are tried.
TEST_F(ViewTest, AOnePixelWideWindowScrollsLeftByOneCellAndNotRight) {
    EXPECT_EQ(run({
                  [](platform::HeadlessBackend& b) { b.resize_client(main_hwnd, 1, 480); },
                  at_idle([] { ASSERT_EQ(client_width, 1); }),
                  at_idle([] { view_x = origin; }),
                  key_down(VK_RIGHT),
                  at_idle([] { EXPECT_EQ(view_x, origin); }),
                  key_down(VK_LEFT),
                  at_idle([] { EXPECT_EQ(view_x, origin - 1); }),
              }),
              0);
}

}  // namespace
}  // namespace morvel::testing_support
