// Drawing and erasing cells with the left button. A press on a live cell starts erasing, on a
// dead cell drawing; each move while the button is held does the same to the cell under the
// mouse. Only the cells under the reported positions change.

#include <utility>

#include "app/app_state.h"
#include "app/edit_history.h"
#include "app/main_window.h"
#include "display/cell_renderer.h"
#include "display/display_state.h"
#include "engine/life_plane.h"
#include "engine/view_state.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

constexpr std::int16_t no_drag = -1;
constexpr std::int16_t erasing = 0;
constexpr std::int16_t drawing = 1;

struct Cell {
    std::uint32_t x;
    std::uint32_t y;
};

// The cell under a client pixel; negative pixels (the captured mouse outside the window) lie
// left of or above the view.
Cell cell_under(LPARAM position) {
    const auto px = static_cast<std::int16_t>(LOWORD(position));
    const auto py = static_cast<std::int16_t>(HIWORD(position));
    return {view_x + static_cast<std::uint32_t>(shift_down(px, scale_shift - 1)),
            view_y + static_cast<std::uint32_t>(shift_down(py, scale_shift - 1))};
}

// The edited cell is drawn at once; the Status line repaints its counts, which the edit changed.
void draw_cell(HWND window, Cell cell, int live) {
    const HDC dc = GetDC(window);
    paint_cell(dc, cell.x, cell.y, live);
    ReleaseDC(window, dc);
    InvalidateRect(status_hwnd, nullptr, TRUE);
}

}  // namespace

LONG MainWindow::on_left_button_down(WPARAM, LPARAM position) {
    // Below 1x1 a pixel shows many cells: there is no one cell to draw.
    if (scale_shift < 1) {
        return 0;
    }
    const Cell cell = cell_under(position);
    // The whole stroke, press to release, is one step; a press that changed nothing (its box
    // could not be had) records none.
    EditState before = capture_edit_state();
    if (test_cell(cell.x, cell.y)) {
        clear_cell(cell.x, cell.y);
        drag_mode = erasing;
    } else if (set_cell(cell.x, cell.y) != 0) {
        drag_mode = no_drag;
        return 0;
    } else {
        drag_mode = drawing;
    }
    edit_history.record(std::move(before));
    update_edit_menu();
    draw_cell(hwnd, cell, drag_mode);
    SetCapture(hwnd);
    return 0;
}

LONG MainWindow::on_mouse_move(WPARAM, LPARAM position) {
    if (panning) {
        if (GetCapture() != hwnd) {
            panning = false;
            return 0;
        }
        pan_to(position);
        return 0;
    }
    if (drag_mode < 0) {
        return 0;
    }
    // The release of a drag whose capture was taken away (a dialog opened mid-drag) never
    // arrives; the drag ends here instead of drawing wherever the mouse hovers.
    if (GetCapture() != hwnd) {
        drag_mode = no_drag;
        return 0;
    }
    const Cell cell = cell_under(position);
    if (test_cell(cell.x, cell.y) == drag_mode) {
        return 0;
    }
    if (drag_mode == drawing) {
        if (set_cell(cell.x, cell.y) != 0) {
            drag_mode = no_drag;
            return 0;
        }
    } else {
        clear_cell(cell.x, cell.y);
    }
    draw_cell(hwnd, cell, drag_mode);
    return 0;
}

LONG MainWindow::on_left_button_up(WPARAM, LPARAM) {
    ReleaseCapture();
    drag_mode = no_drag;
    return 0;
}

}  // namespace morvel
