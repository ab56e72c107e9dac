// The menu commands of the main window that are neither run control nor scale.

#include "app/command_ids.h"
#include "app/edit_history.h"
#include "app/main_window.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

constexpr const char* help_file = "morvel.hlp";

}  // namespace

void MainWindow::clear_command() {
    stop_run();
    record_edit();
    clear_plane();
    SetWindowText(hwnd, "Morvel");
    InvalidateRect(hwnd, nullptr, TRUE);
}

void MainWindow::centre_image_command() {
    centre_image();
}

void MainWindow::randomize_command() {
    record_edit();
    randomize();
}

void MainWindow::view_boxes_command() {
    show_boxes_view = show_boxes_view ? 0 : 1;
    // A repaint requested while Hidden and never painted would otherwise keep the run out of
    // Hidden for good: Hide would do nothing and the ticks would draw.
    if (!show_boxes_view) {
        run_state &= static_cast<std::uint16_t>(~boxes_view_repaint_request);
    }
    update_menu_state();
    ShowWindow(boxes_view_hwnd, show_boxes_view ? SW_SHOW : SW_HIDE);
}

void MainWindow::view_cellcount_command() {
    count_cells = count_cells ? 0 : 1;
    update_menu_state();
    InvalidateRect(status_hwnd, nullptr, TRUE);
}

void MainWindow::no_title_bar_command() {
    if (GetMenu(hwnd)) {
        set_menu(no_menu);
        hide_caption();
    } else {
        set_menu(main_menu_resource);
        show_caption();
        update_menu_state();
    }
}

void MainWindow::benchmark_command() {
    stop_run();
    show_benchmark_dialog();
}

void MainWindow::help_contents_command() {
    help_used = static_cast<WORD>(WinHelp(hwnd, help_file, HELP_INDEX, 0));
}

void MainWindow::using_help_command() {
    help_used = static_cast<WORD>(WinHelp(hwnd, help_file, HELP_HELPONHELP, 0));
}

void MainWindow::exit_command() {
    DestroyWindow(hwnd);
}

}  // namespace morvel
