#include "display/boxes_view.h"

#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"
#include "platform/win_gdi.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace morvel {

namespace {

// A signed 16-bit pixel quantity, widened with its sign and added to a plane coordinate.
std::uint32_t plus_pixels(std::uint32_t coordinate, int pixels) {
    return coordinate +
           static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(pixels)));
}

// Half the main view's width or height in cells: its centre is this far from its origin. Below
// 1x1 it may pass the 16-bit range.
std::int32_t half_view(std::int16_t client_pixels) {
    return shift_down(client_pixels, scale_shift);
}

std::uint32_t plus_cells(std::uint32_t coordinate, std::int32_t cells) {
    return coordinate + static_cast<std::uint32_t>(cells);
}

// The farthest a plotted pixel can lie from the origin; no window is wider or taller.
constexpr std::uint32_t farthest_pixel = 32767;

}  // namespace

BoxesView::BoxesView(WindowObject* parent_object) : Window(parent_object, "Boxes View") {
    // Owned, not a child: parent_hwnd becomes the owner. A caption, so that a window manager
    // shows its name and close box.
    style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    x = boxes_view_rect.left;
    y = boxes_view_rect.top;
    width = static_cast<std::int16_t>(boxes_view_rect.right - boxes_view_rect.left);
    height = static_cast<std::int16_t>(boxes_view_rect.bottom - boxes_view_rect.top);
}

using Entry = MessageMapEntry<BoxesView>;
constexpr Entry BoxesView::message_map[] = {
    Entry::on_message<&BoxesView::on_left_button_down>(WM_LBUTTONDOWN),
    Entry::on_message<&BoxesView::on_right_button_down>(WM_RBUTTONDOWN),
    Entry::on_message<&BoxesView::on_size>(WM_SIZE),
    Entry::on_message<&BoxesView::on_key_down>(WM_KEYDOWN),
    Entry::on_message<&BoxesView::on_char>(WM_CHAR),
    Entry::on_message<&BoxesView::on_close>(WM_CLOSE),
    Entry::end(),
};
static_assert(is_well_formed_map(BoxesView::message_map));

void BoxesView::setup_window() {
    boxes_view_hwnd = hwnd;
    ShowWindow(hwnd, show_boxes_view ? SW_SHOW : SW_HIDE);
    RECT client;
    GetClientRect(hwnd, &client);
    overview_width = static_cast<std::int16_t>(client.right);
    overview_height = static_cast<std::int16_t>(client.bottom);
    centre_on(plus_cells(view_x, half_view(client_width)),
              plus_cells(view_y, half_view(client_height)));
    InvalidateRect(hwnd, nullptr, TRUE);
}

void BoxesView::paint(HDC dc, BOOL, const RECT&) {
    if (run_state == run_hidden) {
        return;
    }
    run_state = static_cast<RunState>(run_state & ~boxes_view_repaint_request);
    plot_boxes(dc);
}

void BoxesView::destroyed() {
    RECT screen;
    if (GetWindowRect(hwnd, &screen)) {
        boxes_view_rect = {
            static_cast<std::int16_t>(screen.left), static_cast<std::int16_t>(screen.top),
            static_cast<std::int16_t>(screen.right), static_cast<std::int16_t>(screen.bottom)};
    }
    // The handle is about to go; a stale one could name some later window.
    if (boxes_view_hwnd == hwnd) {
        boxes_view_hwnd = HWND{};
    }
}

std::uint32_t BoxesView::plane_x_at(std::int16_t pixel_x) const {
    return plus_pixels(boxes_view_x, 8 * pixel_x);
}

std::uint32_t BoxesView::plane_y_at(std::int16_t pixel_y) const {
    return plus_pixels(boxes_view_y, 8 * pixel_y);
}

void BoxesView::centre_on(std::uint32_t plane_x, std::uint32_t plane_y) {
    boxes_view_x = plus_pixels(plane_x, -4 * overview_width);
    boxes_view_y = plus_pixels(plane_y, -4 * overview_height);
}

LONG BoxesView::on_left_button_down(WPARAM, LPARAM lParam) {
    const auto pixel_x = static_cast<std::int16_t>(LOWORD(lParam));
    const auto pixel_y = static_cast<std::int16_t>(HIWORD(lParam));
    view_x = plus_cells(plane_x_at(pixel_x), -half_view(client_width));
    view_y = plus_cells(plane_y_at(pixel_y), -half_view(client_height));
    mark_all_changed(0);
    return 0;
}

LONG BoxesView::on_right_button_down(WPARAM, LPARAM lParam) {
    const auto pixel_x = static_cast<std::int16_t>(LOWORD(lParam));
    const auto pixel_y = static_cast<std::int16_t>(HIWORD(lParam));
    centre_on(plane_x_at(pixel_x), plane_y_at(pixel_y));
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LONG BoxesView::on_size(WPARAM, LPARAM lParam) {
    const std::uint32_t centre_x = plus_pixels(boxes_view_x, 4 * overview_width);
    const std::uint32_t centre_y = plus_pixels(boxes_view_y, 4 * overview_height);
    overview_width = static_cast<std::int16_t>(LOWORD(lParam));
    overview_height = static_cast<std::int16_t>(HIWORD(lParam));
    centre_on(centre_x, centre_y);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LONG BoxesView::on_key_down(WPARAM wParam, LPARAM lParam) {
    return forward_to_main_window(WM_KEYDOWN, wParam, lParam);
}

LONG BoxesView::on_char(WPARAM wParam, LPARAM lParam) {
    return forward_to_main_window(WM_CHAR, wParam, lParam);
}

LONG BoxesView::forward_to_main_window(UINT message, WPARAM wParam, LPARAM lParam) {
    // While a modal dialog has disabled the main window this window still takes keys; acting on
    // them then could end the main window or open a second dialog inside the running one.
    if (!IsWindow(main_hwnd) || !IsWindowEnabled(main_hwnd)) {
        return 0;
    }
    return static_cast<LONG>(SendMessage(main_hwnd, message, wParam, lParam));
}

LONG BoxesView::on_close(WPARAM, LPARAM) {
    // The main window's command hides this window and unticks its menu item; the window stays.
    SendMessage(main_hwnd, WM_COMMAND, view_boxes_window_command, 0);
    return 0;
}

void plot_boxes(HDC dc) {
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        const std::uint32_t pixel_x = (box->x - boxes_view_x) >> 3;
        const std::uint32_t pixel_y = (box->y - boxes_view_y) >> 3;
        // Differences are unsigned, so a box left of or above the origin is far away too.
        if (pixel_x > farthest_pixel || pixel_y > farthest_pixel) {
            continue;
        }
        SetPixel(dc, static_cast<int>(pixel_x), static_cast<int>(pixel_y), cell_color);
    }
}

}  // namespace morvel
