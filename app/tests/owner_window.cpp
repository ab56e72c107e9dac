/*
 * Plays the main window for the dialog tests: creating it publishes its handle and client size in
 * the program's globals and builds its two companion windows, after which painting and the stop
 * command work on the shared run_state. Counters for stops and timer ticks let a test see which
 * messages got through while a dialog was open.
 */
#include "owner_window.h"

#include "app/about_dialog.h"
#include "app/benchmark_dialog.h"
#include "app/color_blend_dialog.h"
#include "app/main_window_globals.h"
#include "app/options_dialog.h"
#include "display/blend_table.h"
#include "display/boxes_view.h"
#include "display/cell_renderer.h"
#include "display/companion_windows.h"
#include "display/display_settings.h"
#include "display/main_window_link.h"
#include "display/raised_cell_bitmaps.h"
#include "display/run_state.h"
#include "display/status_window.h"
#include "display/window_engine_ui.h"
#include "engine/engine_heap.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "framework/dialog.h"

namespace morvel::testing {

OwnerWindow::OwnerWindow() : Window(nullptr, "Morvel") {
    style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    x = 0;
    y = 0;
    width = 400;
    height = 300;
}

// The window may be gone already by the time the object dies, so the handle is checked before it
// is destroyed.
OwnerWindow::~OwnerWindow() {
    if (hwnd && IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
}

using Entry = MessageMapEntry<OwnerWindow>;
constexpr Entry OwnerWindow::message_map[] = {
    Entry::on_command<&OwnerWindow::stop>(stop_command_id),
    Entry::on_message<&OwnerWindow::on_tick>(WM_TIMER),
    Entry::end(),
};
static_assert(is_well_formed_map(OwnerWindow::message_map));

void OwnerWindow::setup_window() {
    main_hwnd = hwnd;
    RECT client;
    GetClientRect(hwnd, &client);
    client_width = static_cast<std::int16_t>(client.right);
    client_height = static_cast<std::int16_t>(client.bottom);
    (new StatusWindow(this))->create();
    (new BoxesView(this))->create();
    set_background_color(background_color);
}

void OwnerWindow::paint(HDC dc, BOOL, const RECT&) {
    // Leaves before the repaint request is cleared, so a hidden run keeps that bit. Otherwise the
    // request is taken back and the whole plane is drawn, whatever the update rectangle.
    if (run_state == run_hidden) {
        return;
    }
    run_state &= static_cast<RunState>(~main_repaint_request);
    paint_all(dc);
}

void OwnerWindow::stop() {
    ++stops;
    run_state = run_stopped;
}

LONG OwnerWindow::on_tick(WPARAM, LPARAM) {
    ++ticks;
    return 0;
}

}  // namespace morvel::testing
