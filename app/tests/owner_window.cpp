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

void reset_dialog_globals() {
    cell_color = default_cell_color;
    background_color = default_background_color;
    color_advance = 0;
    cells_3d = 0;
    draw_color = default_cell_color;
    set_default_blend_table();
    run_state = run_stopped;
    main_hwnd = HWND{};
    boxes_view_x = 2100000000;
    boxes_view_y = 2100000000;
    boxes_view_rect = {100, 100, 200, 200};
    show_boxes_view = 0;
    boxes_view_hwnd = HWND{};
    status_hwnd = HWND{};
    view_x = 2100000000;
    view_y = 2100000000;
    scale_shift = 3;
    client_width = 0;
    client_height = 0;
    birth_mask = 0b1000;
    survive_mask = 0b1100;
    random_seed = 1;
    benchmark_gens = default_benchmark_gens;
    tick_delay = 10;
    retune_countdown = 0;
    set_heap_failure_after(-1);
    dialog_bindings.reset();
    pending_dialog = nullptr;
}


OwnerWindow::OwnerWindow() : Window(nullptr, "Morvel") {
    style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    x = 0;
    y = 0;
    width = 400;
    height = 300;
}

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
