// Scale, zoom at a point, resizing, re-centring with the right button and the scrolling steps of
// a window one pixel wide.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "app/command_ids.h"
#include "display/display_state.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"
#include "program_fixture.h"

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

// The cell under a client point by the view's geometry, at every scale.
std::int64_t cell_x_under(int px) {
    return static_cast<std::int32_t>(view_x - origin) +
           std::int64_t{shift_down(px, scale_shift - 1)};
}
std::int64_t cell_y_under(int py) {
    return static_cast<std::int32_t>(view_y - origin) +
           std::int64_t{shift_down(py, scale_shift - 1)};
}

// Each notch zooms one scale at the pointer and keeps the cell under it: exactly between 1x1 and
// the scales below it, within one cell between the scales above (where a cell is more than a
// pixel, the point may lie in its neighbour). Down to 1:16 and back gives the same view.
TEST_F(ViewTest, EveryWheelNotchKeepsTheCellUnderThePointer) {
    const POINT pointer{333, 211};
    std::vector<Step> steps = {at_idle([] { EXPECT_EQ(scale_shift, 3); })};
    const auto notch = [&](int notches) {
        steps.push_back(at_idle([] {}));
        auto before = std::make_shared<std::pair<std::int64_t, std::int64_t>>();
        auto scale_before = std::make_shared<int>();
        steps.back() = at_idle([=] {
            *before = {cell_x_under(pointer.x), cell_y_under(pointer.y)};
            *scale_before = scale_shift;
        });
        steps.push_back(Action{
            [=](platform::HeadlessBackend& b) { b.turn_wheel(main_hwnd, pointer, notches); }});
        steps.push_back(at_idle([=] {
            const int expected = std::clamp(*scale_before + notches, -3, 5);
            EXPECT_EQ(scale_shift, expected);
            const bool exact = *scale_before < 1 || (*scale_before == 1 && notches < 0);
            const std::int64_t slack = exact ? 0 : 1;
            EXPECT_LE(std::abs(cell_x_under(pointer.x) - before->first), slack)
                << "from scale " << *scale_before;
            EXPECT_LE(std::abs(cell_y_under(pointer.y) - before->second), slack)
                << "from scale " << *scale_before;
        }));
    };
    for (int i = 0; i < 9; ++i) {
        notch(-1);  // the last one at 1:16 does nothing
    }
    for (int i = 0; i < 8; ++i) {
        notch(1);
    }
    steps.push_back(at_idle([] { EXPECT_EQ(scale_shift, 5); }));
    for (int i = 0; i < 2; ++i) {
        notch(-1);
    }
    steps.push_back(at_idle([] {
        EXPECT_EQ(scale_shift, 3);
        EXPECT_EQ(moved_x(), 0);
        EXPECT_EQ(moved_y(), 0);
    }));
    EXPECT_EQ(run(std::move(steps)), 0);
}

using platform::MouseAction;

Action middle(MouseAction action, POINT point) {
    return [=](platform::HeadlessBackend& b) { b.mouse_down(main_hwnd, point, action); };
}
Action middle_move(POINT point) {
    return [=](platform::HeadlessBackend& b) { b.mouse_move(main_hwnd, point, MK_MBUTTON); };
}

// The middle button takes the plane along with the pointer by the whole cells it passes; below
// 1x1 each pixel moves it by the cells the pixel shows.
TEST_F(ViewTest, AMiddleDragMovesThePlaneWithThePointer) {
    EXPECT_EQ(run({
                  middle(MouseAction::middle_down, {100, 100}),
                  middle_move({110, 95}),  // 2.5 cells right, 1.25 up at 4 pixels a cell
                  at_idle([] {
                      EXPECT_EQ(moved_x(), -2);
                      EXPECT_EQ(moved_y(), 2);
                  }),
                  middle_move({113, 95}),  // the half cell left over and 3 pixels: one more
                  middle(MouseAction::middle_up, {113, 95}),
                  at_idle([] {
                      EXPECT_EQ(moved_x(), -3);
                      EXPECT_EQ(moved_y(), 2);
                      EXPECT_FALSE(GetCapture());
                  }),
                  middle_move({200, 200}),  // released: nothing
                  at_idle([] { EXPECT_EQ(moved_x(), -3); }),
                  menu(command::for_scale(-1)),
                  at_idle([] { view_x = view_y = origin; }),
                  middle(MouseAction::middle_down, {100, 100}),
                  middle_move({97, 102}),
                  middle(MouseAction::middle_up, {97, 102}),
                  at_idle([] {
                      EXPECT_EQ(moved_x(), 12);
                      EXPECT_EQ(moved_y(), -8);
                  }),
              }),
              0);
}

// The Boxes View takes neither the wheel nor the middle button; below 1x1 the left button draws
// nothing, since a pixel shows many cells.
TEST_F(ViewTest, TheBoxesViewIgnoresTheWheelAndTheMiddleButtonAndNoCellIsDrawnBelowOneToOne) {
    EXPECT_EQ(run({
                  menu(command::view_boxes),
                  [](platform::HeadlessBackend& b) {
                      b.turn_wheel(boxes_view_hwnd, POINT{20, 20}, 1);
                      b.mouse_down(boxes_view_hwnd, POINT{20, 20}, MouseAction::middle_down);
                      b.mouse_move(boxes_view_hwnd, POINT{40, 40}, MK_MBUTTON);
                      b.mouse_up(boxes_view_hwnd, POINT{40, 40}, MouseAction::middle_up);
                  },
                  at_idle([] {
                      EXPECT_EQ(scale_shift, 3);
                      EXPECT_EQ(moved_x(), 0);
                      EXPECT_EQ(moved_y(), 0);
                  }),
                  menu(command::for_scale(0)),
                  [](platform::HeadlessBackend& b) {
                      b.mouse_down(main_hwnd, POINT{50, 50});
                      b.mouse_move(main_hwnd, POINT{60, 50});
                      b.mouse_up(main_hwnd, POINT{60, 50});
                  },
                  at_idle([] { EXPECT_EQ(box_count, 0u); }),
              }),
              0);
}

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
                      b.set_cursor_position(screen_point(POINT{100, 50}));
                  },
                  keys("+"),
                  at_idle([] {
                      EXPECT_EQ(scale_shift, 4);
                      EXPECT_EQ(moved_x(), 100 >> 3);
                      EXPECT_EQ(moved_y(), 50 >> 3);
                  }),
                  keys("+"),
                  keys("+"),  // at 16x16 already: nothing
                  at_idle([] { EXPECT_EQ(scale_shift, 5); }),
                  keys("---"),
                  at_idle([] {
                      EXPECT_EQ(scale_shift, 2);
                      EXPECT_EQ(moved_x(), -(100 >> 2));
                      EXPECT_EQ(moved_y(), -(50 >> 2));
                  }),
                  keys("-"),
                  keys("----"),
                  at_idle([] { EXPECT_EQ(scale_shift, -3); }),
                  keys("-"),  // at 1:16 already: nothing
                  keys("++++++"),
                  at_idle([] {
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

// The pixel column or row of a plane coordinate at the view's scale: below 1x1 the pixel of the
// aligned block that holds it.
std::int64_t pixel_of(std::uint32_t coordinate, std::uint32_t view) {
    if (scale_shift >= 1) {
        return std::int64_t{static_cast<std::int32_t>(coordinate - view)} << (scale_shift - 1);
    }
    const std::uint32_t block = 1u << (1 - scale_shift);
    return std::int64_t{static_cast<std::int32_t>(coordinate - (view & ~(block - 1)))} >>
           (1 - scale_shift);
}

// F picks the largest scale that shows every cell in the 640 x 456 pixels below the Status
// line, and centres the pattern there.
TEST_F(ViewTest, FitPatternShowsEveryCellBelowTheStatusLineAtTheLargestScale) {
    struct Fit {
        const char* name;
        std::uint32_t width;  // cells, from a corner cell far from the view
        std::uint32_t height;
        std::int16_t scale;
    };
    const Fit fits[] = {
        {"Glider", 3, 3, 5},       {"Wide", 100, 1, 3},   {"JustFits", 160, 114, 3},
        {"OneTooWide", 161, 2, 2}, {"Tall", 2, 1000, -1}, {"BeyondAll", 20000, 1, -3},
    };
    for (const Fit& fit : fits) {
        SCOPED_TRACE(fit.name);
        const std::uint32_t left = origin - 5000;
        const std::uint32_t top = origin + 7000;
        EXPECT_EQ(run({
                      at_idle([&] {
                          clear_plane();
                          set_cell(left, top);
                          set_cell(left + fit.width - 1, top + fit.height - 1);
                          set_cell(left + fit.width / 2, top);
                      }),
                      keys("F"),
                      at_idle([&] {
                          EXPECT_EQ(scale_shift, fit.scale);
                          const std::int64_t first_x = pixel_of(left, view_x);
                          const std::int64_t last_x = pixel_of(left + fit.width - 1, view_x);
                          const std::int64_t first_y = pixel_of(top, view_y);
                          const std::int64_t last_y = pixel_of(top + fit.height - 1, view_y);
                          const std::int64_t cell = scale_shift >= 1 ? 1 << (scale_shift - 1) : 1;
                          if (fit.scale > -3) {
                              EXPECT_GE(first_x, 0);
                              EXPECT_LE(last_x + cell, 640);
                              EXPECT_GE(first_y, 24);
                              EXPECT_LE(last_y + cell, 480);
                          }
                          // In the middle, within a cell.
                          EXPECT_LE(std::abs(first_x - (640 - (last_x + cell))), 2 * cell);
                          EXPECT_LE(std::abs((first_y - 24) - (480 - (last_y + cell))), 2 * cell);
                      }),
                  }),
                  0);
    }
}

}  // namespace
}  // namespace morvel::testing_support
