/*
 * Routes the main window's messages to their handlers and carries the window from construction to
 * destruction. The constructor only records style, menu and place, taking the place from globals;
 * setup_window does what needs a window handle, such as creating the child windows and posting the
 * start file's command. When the window goes, destroyed writes its placement back to the same
 * globals that the constructor reads.
 */
#include "app/main_window.h"

#include "app/app_state.h"
#include "app/command_ids.h"
#include "display/boxes_view.h"
#include "display/cell_renderer.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "display/status_window.h"
#include "engine/view_state.h"
#include "framework/framework_state.h"
#include "platform/windows_api.h"

namespace morvel {

using Entry = MessageMapEntry<MainWindow>;
// Command handlers take no arguments, so each scale has its own instance of scale_command; message
// handlers get both parameters and return a LONG. The command open_start_pattern has no menu item
// and is posted by setup_window. Entry::end() closes the table, so new entries go above it.
constexpr Entry MainWindow::message_map[] = {
    Entry::on_command<&MainWindow::show_about_box>(command::about),
    Entry::on_command<&MainWindow::start_run>(command::go),
    Entry::on_command<&MainWindow::stop_run>(command::stop),
    Entry::on_command<&MainWindow::toggle_hide>(command::hide),
    Entry::on_command<&MainWindow::single_step>(command::single),
    Entry::on_command<&MainWindow::randomize_command>(command::randomize),
    Entry::on_command<&MainWindow::open_pattern_command>(command::open),
    Entry::on_command<&MainWindow::save_pattern_command>(command::save),
    Entry::on_command<&MainWindow::open_start_pattern>(command::open_start_pattern),
    Entry::on_command<&MainWindow::undo_command>(command::undo),
    Entry::on_command<&MainWindow::redo_command>(command::redo),
    Entry::on_command<&MainWindow::copy_command>(command::copy),
    Entry::on_command<&MainWindow::paste_command>(command::paste),
    Entry::on_command<&MainWindow::clear_command>(command::clear),
    Entry::on_command<&MainWindow::centre_image_command>(command::centre_image),
    Entry::on_command<&MainWindow::scale_command<5>>(command::for_scale(5)),
    Entry::on_command<&MainWindow::scale_command<4>>(command::for_scale(4)),
    Entry::on_command<&MainWindow::scale_command<3>>(command::for_scale(3)),
    Entry::on_command<&MainWindow::scale_command<2>>(command::for_scale(2)),
    Entry::on_command<&MainWindow::scale_command<1>>(command::for_scale(1)),
    Entry::on_command<&MainWindow::scale_command<0>>(command::for_scale(0)),
    Entry::on_command<&MainWindow::scale_command<-1>>(command::for_scale(-1)),
    Entry::on_command<&MainWindow::scale_command<-2>>(command::for_scale(-2)),
    Entry::on_command<&MainWindow::scale_command<-3>>(command::for_scale(-3)),
    Entry::on_command<&MainWindow::fit_pattern_command>(command::fit_pattern),
    Entry::on_command<&MainWindow::show_options_dialog>(command::options),
    Entry::on_command<&MainWindow::file_info_command>(command::file_info),
    Entry::on_command<&MainWindow::view_boxes_command>(command::view_boxes),
    Entry::on_command<&MainWindow::benchmark_command>(command::benchmark),
    Entry::on_command<&MainWindow::help_contents_command>(command::help_contents),
    Entry::on_command<&MainWindow::using_help_command>(command::using_help),
    Entry::on_command<&MainWindow::no_title_bar_command>(command::no_title_bar),
    Entry::on_command<&MainWindow::view_cellcount_command>(command::view_cellcount),
    Entry::on_command<&MainWindow::exit_command>(command::exit),
    Entry::on_message<&MainWindow::on_left_button_down>(WM_LBUTTONDOWN),
    Entry::on_message<&MainWindow::on_right_button_down>(WM_RBUTTONDOWN),
    Entry::on_message<&MainWindow::on_mouse_move>(WM_MOUSEMOVE),
    Entry::on_message<&MainWindow::on_left_button_up>(WM_LBUTTONUP),
    Entry::on_message<&MainWindow::on_mouse_wheel>(WM_MOUSEWHEEL),
    Entry::on_message<&MainWindow::on_middle_button_down>(WM_MBUTTONDOWN),
    Entry::on_message<&MainWindow::on_middle_button_up>(WM_MBUTTONUP),
    Entry::on_message<&MainWindow::on_run_tick>(WM_TIMER),
    Entry::on_message<&MainWindow::on_size>(WM_SIZE),
    Entry::on_message<&MainWindow::on_key_down>(WM_KEYDOWN),
    Entry::on_message<&MainWindow::on_char>(WM_CHAR),
    Entry::end(),
};
// Checked while compiling, which is why the table is constexpr: a malformed map stops the build
// instead of misrouting messages.
static_assert(is_well_formed_map(MainWindow::message_map));

MainWindow::MainWindow() : Window(nullptr, "Morvel") {
    style = WS_OVERLAPPEDWINDOW;
    set_menu(main_menu_resource);
    set_icon(program_icon_resource);
    // The maximized state is kept apart from the rectangle, so a window that starts maximized
    // still has a normal place and size to return to.
    show_command = main_window_maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // The stored rectangle becomes position and size in 16 bits, so the default rectangle
    // (left -32768, the rest 0) gives CW_USEDEFAULT for both x and width.
    x = main_window_rect.left;
    y = main_window_rect.top;
    // A stored rectangle of 100, 50, 740, 530 gives a width of 640 and a height of 480.
    width = static_cast<std::int16_t>(main_window_rect.right - main_window_rect.left);
    height = static_cast<std::int16_t>(main_window_rect.bottom - main_window_rect.top);
}

// Tests for any nonzero state, not just run_running, because run_state also carries request bits.
MainWindow::~MainWindow() {
    if (run_state != 0) {
        stop_run();
    }
}

void MainWindow::setup_window() {
    RECT client;
    GetClientRect(hwnd, &client);
    // A client rectangle starts at (0, 0), so right and bottom are the width and height
    // themselves.
    client_width = static_cast<std::int16_t>(client.right);
    client_height = static_cast<std::int16_t>(client.bottom);
    main_hwnd = hwnd;
    (new StatusWindow(this))->create();
    (new BoxesView(this))->create();
    set_background_color(background_color);
    // The menu template has only fixed gray marks; this call sets the marks from the globals and,
    // without arguments, leaves the scale alone.
    update_menu_state();
    if (!start_pattern_file.empty()) {
        // Posted, so that the file is opened once the window is shown at its size.
        PostMessage(hwnd, WM_COMMAND, command::open_start_pattern, 0);
    }
}

void MainWindow::paint(HDC dc, BOOL, const RECT&) {
    // A hidden run draws nothing, and returning here leaves a repaint request in run_state
    // untouched.
    if (run_state == run_hidden) {
        return;
    }
    // This paint answers a pending request, so its bit is cleared and the other bits of run_state
    // stay. The update rectangle goes unused, since paint_all gets only the device context.
    run_state &= static_cast<std::uint16_t>(~main_repaint_request);
    paint_all(dc);
}

void MainWindow::destroyed() {
    WINDOWPLACEMENT placement;
    placement.length = 22;
    GetWindowPlacement(hwnd, &placement);
    // A window closed while minimized reports neither the maximized nor the normal state in
    // showCmd; the flag tells that it would have been restored to maximized, so it starts that way
    // next time.
    main_window_maximized =
        (placement.flags & WPF_RESTORETOMAXIMIZED) != 0 || placement.showCmd == SW_SHOWMAXIMIZED
            ? 1
            : 0;
    // The normal position is the restored rectangle even while the window is maximized or
    // minimized. It is narrowed to 16 bits, the width in which the constructor computes the size.
    const RECT& normal = placement.rcNormalPosition;
    main_window_rect = {
        static_cast<std::int16_t>(normal.left), static_cast<std::int16_t>(normal.top),
        static_cast<std::int16_t>(normal.right), static_cast<std::int16_t>(normal.bottom)};
    if (help_used) {
        WinHelp(hwnd, "morvel.hlp", HELP_QUIT, 0);
    }
}

}  // namespace morvel
