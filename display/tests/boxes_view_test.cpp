#include "display/boxes_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/display_state.h"
#include "display/run_state.h"
#include "display_fixture.h"
#include "engine/life_plane.h"
#include "engine/view_state.h"

namespace morvel::testing {
namespace {

// A multiple of 8, so that it is the corner of a box and offsets from it divide evenly into
// overview pixels.
constexpr std::uint32_t origin = 2100000000;

class BoxesViewTest : public DisplayTest {
  protected:
    // The flag is set before the windows are created, because it decides whether the Boxes View
    // comes up visible. A failed assertion in here ends only this helper, not the test that called
    // it.
    void open_main_window(std::int16_t shown) {
        show_boxes_view = shown;
        main = std::make_unique<StandInMainWindow>();
        main->create();
        boxes_view = dynamic_cast<BoxesView*>(main->first_child);
        ASSERT_NE(boxes_view, nullptr);
    }
    void TearDown() override { main.reset(); }

    std::unique_ptr<StandInMainWindow> main;
    // Borrowed from the main window's child link; the tests do not delete it, and it must not be
    // used once main is reset.
    BoxesView* boxes_view = nullptr;
};

TEST_F(BoxesViewTest, IsAnOwnedCaptionedWindowPlacedFromItsRectangle) {
    boxes_view_rect = {120, 130, 320, 280};
    open_main_window(1);
    const platform::WindowState* state = session.core().window(boxes_view_hwnd);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text, "Boxes View");
    EXPECT_EQ(state->owner, main_hwnd);
    // An owned window is not a child: it is placed in screen coordinates, which is why the window
    // rectangle can be compared with boxes_view_rect directly.
    EXPECT_FALSE(state->style & WS_CHILD);
    EXPECT_TRUE(state->style & WS_SYSMENU);
    EXPECT_TRUE(state->style & WS_THICKFRAME);
    EXPECT_TRUE(state->style & WS_CAPTION);
    EXPECT_FALSE(state->style & WS_MINIMIZEBOX);
    EXPECT_FALSE(state->style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(IsWindowVisible(boxes_view_hwnd));
    EXPECT_EQ(state->window_rect.left, 120);
    EXPECT_EQ(state->window_rect.top, 130);
    EXPECT_EQ(state->window_rect.right, 320);
    EXPECT_EQ(state->window_rect.bottom, 280);
}

TEST_F(BoxesViewTest, StartsHiddenWithoutShowAndCentredOnTheMainView) {
    scale_shift = 3;
    open_main_window(0);
    EXPECT_FALSE(IsWindowVisible(boxes_view_hwnd));
    RECT client;
    GetClientRect(boxes_view_hwnd, &client);
    EXPECT_EQ(boxes_view->overview_width, client.right);
    EXPECT_EQ(boxes_view->overview_height, client.bottom);
    // Half the client width in cells: at scale 3 a cell is 4 pixels wide, so width / 2 / 4 is
    // width >> 3. In general the shift equals the scale.
    const std::uint32_t main_centre_x = view_x + static_cast<std::uint32_t>(client_width >> 3);
    const std::uint32_t main_centre_y = view_y + static_cast<std::uint32_t>(client_height >> 3);
    // Half the overview's width in cells, as 8 cells a pixel times half the pixels is 4 times the
    // width.
    EXPECT_EQ(boxes_view_x + 4u * static_cast<std::uint32_t>(client.right), main_centre_x);
    EXPECT_EQ(boxes_view_y + 4u * static_cast<std::uint32_t>(client.bottom), main_centre_y);
}

TEST_F(BoxesViewTest, LeftClickCentresTheMainViewOnTheClickedPoint) {
    open_main_window(1);
    scale_shift = 4;
    const std::uint32_t overview_x = boxes_view_x;
    const std::uint32_t overview_y = boxes_view_y;
    // Clears what opening the windows left to repaint, so that the update regions checked below
    // come from the click.
    validate_everything();
    SendMessage(boxes_view_hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 7));
    // Pixel (10, 7) lies 80 cells right of and 56 below the overview's origin; that point must
    // become the middle of the main view.
    EXPECT_EQ(view_x + static_cast<std::uint32_t>(client_width >> 4), overview_x + 80);
    EXPECT_EQ(view_y + static_cast<std::uint32_t>(client_height >> 4), overview_y + 56);
    EXPECT_EQ(boxes_view_x, overview_x) << "the overview keeps its origin";
    EXPECT_TRUE(has_update_region(main_hwnd));
    EXPECT_FALSE(has_update_region(boxes_view_hwnd));
}

TEST_F(BoxesViewTest, RightClickCentresTheOverviewAndResizeKeepsItsCentre) {
    open_main_window(1);
    const std::uint32_t main_view_x = view_x;
    const std::uint32_t clicked_x = boxes_view_x + 8 * 3;
    const std::uint32_t clicked_y = boxes_view_y + 8 * 50;
    validate_everything();
    SendMessage(boxes_view_hwnd, WM_RBUTTONDOWN, 0, MAKELPARAM(3, 50));
    // Evaluated anew at each call, since the click and the resize both move the origin or change
    // the size.
    const auto centre_x = [&] { return boxes_view_x + 4u * boxes_view->overview_width; };
    const auto centre_y = [&] { return boxes_view_y + 4u * boxes_view->overview_height; };
    EXPECT_EQ(centre_x(), clicked_x);
    EXPECT_EQ(centre_y(), clicked_y);
    EXPECT_EQ(view_x, main_view_x);
    EXPECT_TRUE(has_update_region(boxes_view_hwnd));

    validate_everything();
    // An odd width shows up rounding: 4 * 151 is exactly 604 cells, while halving the pixels first
    // would give 600 and shift the centre.
    backend.resize_client(boxes_view_hwnd, 151, 37);  // WM_SIZE is sent at once
    EXPECT_EQ(boxes_view->overview_width, 151);
    EXPECT_EQ(boxes_view->overview_height, 37);
    EXPECT_EQ(centre_x(), clicked_x);
    EXPECT_EQ(centre_y(), clicked_y);
    EXPECT_TRUE(has_update_region(boxes_view_hwnd));
}

TEST_F(BoxesViewTest, KeysGoToTheMainWindowWhileItIsEnabled) {
    open_main_window(1);
    main->key_answer = 7;
    SetFocus(boxes_view_hwnd);
    EXPECT_EQ(SendMessage(boxes_view_hwnd, WM_KEYDOWN, 'Q', 0x10001), 0)
        << "a positive answer lets the default handling run, which answers 0";
    backend.type_char('q');
    platform::dispatch_pending_messages();
    // The first entry comes from the message sent directly, the other two from the typed
    // character, which arrives as a key press and then a character. 81 is the code of 'Q'.
    EXPECT_EQ(main->received, (std::vector<std::string>{"key 81", "key 81", "char q"}));

    main->received.clear();
    // Disabling the owner leaves the Boxes View itself able to receive keys, so it has to look at
    // the main window's state before forwarding.
    EnableWindow(main_hwnd, FALSE);  // as under a modal dialog
    EXPECT_EQ(SendMessage(boxes_view_hwnd, WM_CHAR, 'B', 0), 0);
    EXPECT_EQ(SendMessage(boxes_view_hwnd, WM_KEYDOWN, 'B', 0), 0);
    EXPECT_TRUE(main->received.empty());
}

TEST_F(BoxesViewTest, CloseBoxSendsTheViewCommandAndOnlyHides) {
    open_main_window(1);
    // Kept so that the same window can be recognised when it is shown again.
    const HWND window = boxes_view_hwnd;
    backend.request_close(window);
    platform::dispatch_pending_messages();
    EXPECT_EQ(main->received, (std::vector<std::string>{"command 9"}));
    ASSERT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(show_boxes_view, 0);

    SendMessage(main_hwnd, WM_COMMAND, 9, 0);  // the menu item again: the same window returns
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(boxes_view_hwnd, window);
}

TEST_F(BoxesViewTest, DestructionKeepsTheScreenRectangle) {
    boxes_view_rect = {10, 20, 210, 170};
    open_main_window(1);
    // Makes the final rectangle differ from the starting one, so that the comparison below fails
    // unless destruction stores the new place.
    backend.resize_client(boxes_view_hwnd, 50, 60);
    platform::dispatch_pending_messages();
    RECT screen;
    // Read before the destruction, after which the handle names no window. Destroying the main
    // window takes the windows it owns with it.
    GetWindowRect(boxes_view_hwnd, &screen);
    DestroyWindow(main_hwnd);
    EXPECT_EQ(boxes_view_rect.left, screen.left);
    EXPECT_EQ(boxes_view_rect.top, screen.top);
    EXPECT_EQ(boxes_view_rect.right, screen.right);
    EXPECT_EQ(boxes_view_rect.bottom, screen.bottom);
    EXPECT_FALSE(boxes_view_hwnd);
}

TEST_F(BoxesViewTest, PlotsOnePixelPerBoxAndClipsWhatLiesOutside) {
    open_main_window(1);
    backend.resize_client(boxes_view_hwnd, 64, 64);
    platform::dispatch_pending_messages();
    // Set after the resize, because handling WM_SIZE recomputes the origin to keep the centre.
    boxes_view_x = origin;
    boxes_view_y = origin;
    cell_color = RGB(0, 0, 200);
    // The last cell would be at pixel 65538, whose low 16 bits are 2; the one far above would be
    // at row -32768, the lowest 16-bit value. Clipping therefore has to come before any narrowing.
    const struct {
        std::uint32_t x, y;
    } cells[] = {
        {origin + 5, origin + 3},              // pixel (0, 0)
        {origin + 8 * 20, origin + 8 * 30},    // pixel (20, 30)
        {origin - 8, origin + 8},              // left of the origin: clipped
        {origin + 8, origin - 262144},         // far above it: clipped, never wrapped
        {origin + 8 * 65536 + 8 * 2, origin},  // 2^19 cells away: not on pixel (2, 0)
    };
    for (const auto& cell : cells) {
        ASSERT_EQ(set_cell(cell.x, cell.y), 0);
    }
    clear_cell(origin + 8 * 20, origin + 8 * 30);  // an empty listed box still shows
    run_state = run_hidden;
    UpdateWindow(boxes_view_hwnd);
    EXPECT_EQ(pixel(boxes_view_hwnd, 0, 0), background_color) << "hidden: nothing drawn";

    run_state = run_hidden | boxes_view_repaint_request;
    // The hidden paint used up the update region, and UpdateWindow sends no paint message without
    // one.
    InvalidateRect(boxes_view_hwnd, nullptr, TRUE);
    UpdateWindow(boxes_view_hwnd);
    EXPECT_EQ(run_state, run_hidden) << "the request is used up";
    int plotted = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            plotted += pixel(boxes_view_hwnd, x, y) == cell_color;
        }
    }
    EXPECT_EQ(pixel(boxes_view_hwnd, 0, 0), cell_color);
    EXPECT_EQ(pixel(boxes_view_hwnd, 20, 30), cell_color);
    EXPECT_EQ(pixel(boxes_view_hwnd, 2, 0), background_color);
    // Counting the whole client area also catches a clipped box that wrapped onto some other
    // pixel.
    EXPECT_EQ(plotted, 2);
}

}  // namespace
}  // namespace morvel::testing
