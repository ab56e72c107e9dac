/*
 * Gives tests a working main window whose reactions can be read back afterwards. The message map
 * routes input to handlers that log it in received or raise a counter, while setup_window, paint,
 * stop and the Boxes View command read or change globals shared with the rest of the display.
 * Those globals outlive the object, so a change to run_state or show_boxes_view stays after the
 * window is gone.
 */
#include "stand_in_main_window.h"

#include <cstdint>

#include "display/boxes_view.h"
#include "display/cell_renderer.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "display/status_window.h"
#include "engine/engine_ui.h"
#include "engine/view_state.h"

namespace morvel::testing {

StandInMainWindow::StandInMainWindow() : Window(nullptr, "Morvel") {
    style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    x = 0;
    y = 0;
    width = 400;
    height = 300;
}

StandInMainWindow::~StandInMainWindow() {
    // A test may already have destroyed the window itself, so the handle is checked before it is
    // destroyed here.
    if (hwnd && IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
}

using Entry = MessageMapEntry<StandInMainWindow>;
constexpr Entry StandInMainWindow::message_map[] = {
    Entry::on_message<&StandInMainWindow::on_key_down>(WM_KEYDOWN),
    Entry::on_message<&StandInMainWindow::on_char>(WM_CHAR),
    Entry::on_command<&StandInMainWindow::on_view_boxes_window>(view_boxes_window_command),
    Entry::on_command<&StandInMainWindow::stop>(stop_command_id),
    Entry::on_message<&StandInMainWindow::on_tick>(WM_TIMER),
    Entry::end(),
};
static_assert(is_well_formed_map(StandInMainWindow::message_map));

void StandInMainWindow::setup_window() {
    // Comes before the children are made, so main_hwnd already names their parent when their
    // creation code runs.
    main_hwnd = hwnd;
    RECT client;
    GetClientRect(hwnd, &client);
    client_width = static_cast<std::int16_t>(client.right);
    client_height = static_cast<std::int16_t>(client.bottom);
    (new StatusWindow(this))->create();
    (new BoxesView(this))->create();
    set_background_color(background_color);
}

void StandInMainWindow::paint(HDC dc, BOOL, const RECT&) {
    if (run_state == run_hidden) {
        return;
    }
    // Clears just the repaint request and keeps the other bits of run_state. The cast is needed
    // because ~ works on a promoted integer.
    run_state &= static_cast<RunState>(~main_repaint_request);
    paint_all(dc);
}

LONG StandInMainWindow::on_key_down(WPARAM wParam, LPARAM) {
    received.push_back("key " + std::to_string(wParam));
    return key_answer;
}

LONG StandInMainWindow::on_char(WPARAM wParam, LPARAM) {
    received.push_back(std::string("char ") + static_cast<char>(wParam));
    return key_answer;
}

void StandInMainWindow::on_view_boxes_window() {
    received.push_back("command 9");
    show_boxes_view = show_boxes_view ? 0 : 1;
    ShowWindow(boxes_view_hwnd, show_boxes_view ? SW_SHOW : SW_HIDE);
}

void StandInMainWindow::stop() {
    ++stops;
    run_state = run_stopped;
}

LONG StandInMainWindow::on_tick(WPARAM, LPARAM) {
    ++ticks;
    return 0;
}

}  // namespace morvel::testing
