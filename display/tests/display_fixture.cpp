#include "display_fixture.h"

#include "display/blend_table.h"
#include "display/boxes_view.h"
#include "display/cell_renderer.h"
#include "display/companion_windows.h"
#include "display/display_globals.h"
#include "display/display_settings.h"
#include "display/main_window_link.h"
#include "display/raised_cell_bitmaps.h"
#include "display/run_state.h"
#include "display/status_window.h"
#include "engine/box.h"
#include "engine/engine_globals.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "framework/process_globals.h"
#include "framework/tests/test_application.h"

namespace morvel::testing {

namespace {

const ResourceTable& display_resources() {
    static const ResourceTable table{{}, {}, raised_cell_bitmaps, {}};
    return table;
}

// Every layer's globals that the display reaches: the view state of the engine, the framework's
// process state and the display's own.
void reset_layer_globals() {
    reset_engine_globals();
    reset_framework_globals();
    reset_display_globals();
}

}  // namespace

Canvas::Canvas(int width_in_pixels, int height_in_pixels) : Window(nullptr, "Canvas") {
    style = WS_POPUP | WS_VISIBLE;
    x = 0;
    y = 0;
    width = static_cast<std::int16_t>(width_in_pixels);
    height = static_cast<std::int16_t>(height_in_pixels);
    create();
}

Canvas::~Canvas() {
    if (hwnd && IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
}

StandInMainWindow::StandInMainWindow() : Window(nullptr, "Morvel") {
    style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    x = 0;
    y = 0;
    width = 400;
    height = 300;
}

StandInMainWindow::~StandInMainWindow() {
    if (hwnd && IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
}

using Entry = MessageMapEntry<StandInMainWindow>;
constexpr Entry StandInMainWindow::message_map[] = {
    Entry::on_message<&StandInMainWindow::on_key_down>(WM_KEYDOWN),
    Entry::on_message<&StandInMainWindow::on_char>(WM_CHAR),
    Entry::on_command<&StandInMainWindow::on_view_boxes_window>(view_boxes_window_command),
    Entry::end(),
};
static_assert(is_well_formed_map(StandInMainWindow::message_map));

void StandInMainWindow::setup_window() {
    main_hwnd = hwnd;
    RECT client;
    GetClientRect(hwnd, &client);
    client_width = static_cast<std::int16_t>(client.right);
    client_height = static_cast<std::int16_t>(client.bottom);
    (new StatusWindow(this))->create();
    (new BoxesView(this))->create();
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

DisplayTest::DisplayTest() : session(backend, display_resources()) {
    reset_layer_globals();
    instance_handle = session.instance();
    show_command = SW_SHOWNORMAL;
    set_exit_handler([](int status) { throw ProgramExit{status}; });
    application = std::make_unique<testing_support::TestApplication>();
    install_window_engine_ui();
    plane_init();
    build_rule_tables();
    count_cells = 1;
}

DisplayTest::~DisplayTest() {
    for (const HWND window : session.core().windows()) {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
    }
    plane_shutdown();
    application.reset();
    reset_layer_globals();
}

void DisplayTest::set_settled_cells(
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& cells) {
    for (const auto& [cell_x, cell_y] : cells) {
        ASSERT_EQ(set_cell(cell_x, cell_y), 0);
    }
    for (Box* box = box_list; box != nullptr; box = box->list_next) {
        box->old_cells[0] = box->cells[0];
        box->old_cells[1] = box->cells[1];
        note_box_edited(box);
    }
}

void DisplayTest::paint_changed_into(HWND window) {
    const HDC dc = GetDC(window);
    paint_changed(dc);
    ReleaseDC(window, dc);
}

void DisplayTest::paint_all_into(HWND window) {
    const HDC dc = GetDC(window);
    paint_all(dc);
    ReleaseDC(window, dc);
}

void DisplayTest::paint_cell_into(HWND window, std::uint32_t cell_x, std::uint32_t cell_y,
                                  int live) {
    const HDC dc = GetDC(window);
    paint_cell(dc, cell_x, cell_y, live);
    ReleaseDC(window, dc);
}

bool DisplayTest::has_update_region(HWND window) {
    RECT update;
    return GetUpdateRect(window, &update, FALSE) != 0;
}

void DisplayTest::validate_everything() {
    for (const HWND window : session.core().windows()) {
        ValidateRect(window, nullptr);
    }
}

}  // namespace morvel::testing
