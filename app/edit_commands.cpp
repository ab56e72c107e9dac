// Undo and redo: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and the Edit menu.

#include <optional>

#include "app/app_state.h"
#include "app/edit_history.h"
#include "app/main_window.h"
#include "display/display_state.h"
#include "engine/plane_operations.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

// A stroke that undo cuts short would otherwise go on drawing into the state put back.
void end_drag(MainWindow& window) {
    if (window.drag_mode >= 0) {
        window.drag_mode = -1;
        ReleaseCapture();
    }
}

}  // namespace

void MainWindow::undo_command() {
    if (edit_history.can_undo()) {
        stop_run();
        end_drag(*this);
        if (const std::optional<EditState> previous = edit_history.undo(capture_edit_state())) {
            restore_state(*previous);
        }
    }
}

void MainWindow::redo_command() {
    if (edit_history.can_redo()) {
        stop_run();
        end_drag(*this);
        if (const std::optional<EditState> next = edit_history.redo(capture_edit_state())) {
            restore_state(*next);
        }
    }
}

void MainWindow::restore_state(const EditState& state) {
    restore_edit_state(state);
    SetWindowText(hwnd, state.title.c_str());
    set_background_color(state.rule_and_colours.background_color);
    InvalidateRect(hwnd, nullptr, TRUE);
    mark_all_changed(1);
    if (status_hwnd) {
        InvalidateRect(status_hwnd, nullptr, TRUE);
    }
    update_edit_menu();
}

}  // namespace morvel
