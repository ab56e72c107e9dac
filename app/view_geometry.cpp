// The view of the plane: the scale, zooming at a point (keys and wheel), scrolling by whole cells,
// panning with the middle button, keeping the centre cell through a resize, and re-centring on a
// right click. A cell is 2^(scale_shift - 1) pixels square, and below 1x1 a pixel is
// 2^(1 - scale_shift) cells square; every shift of a signed value is arithmetic (the floor of the
// quotient), a shift by a negative count multiplies (shift_down), and every addition to view_x and
// view_y wraps modulo 2^32.

#include "app/app_state.h"
#include "app/main_window.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

// A signed pixel or cell count, sign-extended to 32 bits, as an offset to a plane coordinate.
std::uint32_t offset(int cells) {
    return static_cast<std::uint32_t>(cells);
}

// Half the client area in cells at scale s: the offset of the centre cell from the view's origin.
std::uint32_t half_width_cells(int s) {
    return offset(shift_down(client_width, s));
}
std::uint32_t half_height_cells(int s) {
    return offset(shift_down(client_height, s));
}

}  // namespace

void MainWindow::set_scale(std::int16_t n) {
    if (n == scale_shift) {
        return;
    }
    view_x += half_width_cells(scale_shift);
    view_y += half_height_cells(scale_shift);
    update_menu_state(ScaleChange::to_new_scale, n);
    view_x -= half_width_cells(n);
    view_y -= half_height_cells(n);
    mark_all_changed(0);
    retune_countdown = 0;
}

void MainWindow::zoom_in_at(std::int16_t px, std::int16_t py) {
    if (scale_shift >= largest_scale) {
        return;
    }
    view_x += offset(shift_down(px, scale_shift));
    view_y += offset(shift_down(py, scale_shift));
    update_menu_state(ScaleChange::to_new_scale, static_cast<std::int16_t>(scale_shift + 1));
    mark_all_changed(0);
    retune_countdown = 0;
}

void MainWindow::zoom_out_at(std::int16_t px, std::int16_t py) {
    if (scale_shift <= smallest_scale) {
        return;
    }
    update_menu_state(ScaleChange::to_new_scale, static_cast<std::int16_t>(scale_shift - 1));
    view_x -= offset(shift_down(px, scale_shift));
    view_y -= offset(shift_down(py, scale_shift));
    mark_all_changed(0);
    retune_countdown = 0;
}

void MainWindow::scroll_by(std::int32_t dx, std::int32_t dy) {
    if (dx == 0 && dy == 0) {
        return;
    }
    view_x += offset(dx);
    view_y += offset(dy);
    mark_all_changed(0);
}

POINT MainWindow::zoom_point() const {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(hwnd, &point);
    if (point.x >= 0 && point.x < client_width && point.y >= 0 && point.y < client_height) {
        return point;
    }
    return POINT{client_width / 2, client_height / 2};
}

LONG MainWindow::on_size(WPARAM, LPARAM size) {
    view_x += half_width_cells(scale_shift);
    view_y += half_height_cells(scale_shift);
    client_width = static_cast<std::int16_t>(LOWORD(size));
    client_height = static_cast<std::int16_t>(HIWORD(size));
    view_x -= half_width_cells(scale_shift);
    view_y -= half_height_cells(scale_shift);
    mark_all_changed(0);
    return 0;
}

LONG MainWindow::on_right_button_down(WPARAM, LPARAM position) {
    const auto px = static_cast<std::int16_t>(LOWORD(position));
    const auto py = static_cast<std::int16_t>(HIWORD(position));
    const auto from_centre_x = static_cast<std::int16_t>(px - client_width / 2);
    const auto from_centre_y = static_cast<std::int16_t>(py - client_height / 2);
    view_x += offset(shift_down(from_centre_x, scale_shift - 1));
    view_y += offset(shift_down(from_centre_y, scale_shift - 1));
    mark_all_changed(0);
    return 0;
}

// A notch away from the user zooms in, one toward the user out; a fast wheel's larger turns zoom
// as many scales as they hold notches. The point is the pointer's, which the message gives in
// screen coordinates.
LONG MainWindow::on_mouse_wheel(WPARAM distance, LPARAM screen_position) {
    POINT point{static_cast<std::int16_t>(LOWORD(screen_position)),
                static_cast<std::int16_t>(HIWORD(screen_position))};
    ScreenToClient(hwnd, &point);
    wheel_distance += static_cast<std::int16_t>(distance);
    const auto px = static_cast<std::int16_t>(point.x);
    const auto py = static_cast<std::int16_t>(point.y);
    while (wheel_distance >= WHEEL_DELTA) {
        wheel_distance -= WHEEL_DELTA;
        zoom_in_at(px, py);
    }
    while (wheel_distance <= -WHEEL_DELTA) {
        wheel_distance += WHEEL_DELTA;
        zoom_out_at(px, py);
    }
    return 0;
}

// The middle button holds the plane: each move takes it along with the pointer by the whole cells
// the pointer has passed. Below 1x1 a pixel moves it by the cells the pixel shows.
LONG MainWindow::on_middle_button_down(WPARAM, LPARAM position) {
    pan_from = {static_cast<std::int16_t>(LOWORD(position)),
                static_cast<std::int16_t>(HIWORD(position))};
    panning = true;
    SetCapture(hwnd);
    return 0;
}

void MainWindow::pan_to(LPARAM position) {
    const POINT now{static_cast<std::int16_t>(LOWORD(position)),
                    static_cast<std::int16_t>(HIWORD(position))};
    // Whole cells only; the part of a cell left over stays in pan_from for the next move.
    const int shift = scale_shift - 1;
    const std::int32_t cells_x = shift_down(now.x - pan_from.x, shift);
    const std::int32_t cells_y = shift_down(now.y - pan_from.y, shift);
    if (cells_x == 0 && cells_y == 0) {
        return;
    }
    pan_from.x += shift >= 0 ? cells_x << shift : now.x - pan_from.x;
    pan_from.y += shift >= 0 ? cells_y << shift : now.y - pan_from.y;
    scroll_by(-cells_x, -cells_y);
}

LONG MainWindow::on_middle_button_up(WPARAM, LPARAM position) {
    if (panning) {
        pan_to(position);
        panning = false;
        ReleaseCapture();
    }
    return 0;
}

}  // namespace morvel
