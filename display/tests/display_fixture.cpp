/*
 * Sets up and takes down the surroundings of a display test and gives it helpers to place cells,
 * paint into a window and query update regions. The constructor resets the shared globals, then
 * fills in the few that a running program would have set, and prepares the plane and the rule
 * tables. The destructor undoes this with the windows first. The paint helpers borrow a device
 * context for one call, so a test sees exactly what that single paint produced.
 */
#include "display_fixture.h"

#include "display/blend_table.h"
#include "display/boxes_view.h"
#include "display/cell_renderer.h"
#include "display/display_state.h"
#include "display/raised_cell_bitmaps.h"
#include "display/run_state.h"
#include "display/status_window.h"
#include "engine/box.h"
#include "engine/engine_state.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "framework/framework_state.h"
#include "framework/tests/test_application.h"

namespace morvel::testing {

namespace {

const ResourceTable& display_resources() {
    // Static, so the reference stays valid for as long as a session uses it.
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

DisplayTest::DisplayTest() : session(backend, display_resources()) {
    // The reset comes before the assignments below, which it could otherwise wipe out.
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
    // Windows go while the plane and the application still exist, because destroying them runs
    // their window procedures. Destroying a parent also destroys its children, hence the IsWindow
    // check.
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
    // A failed assertion returns from this helper only; the calling test carries on.
    for (const auto& [cell_x, cell_y] : cells) {
        ASSERT_EQ(set_cell(cell_x, cell_y), 0);
    }
    // Walks the whole box list, so changes pending from earlier edits are settled too.
    for (Box* box = box_list; box != nullptr; box = box->list_next) {
        box->old_cells[0] = box->cells[0];
        box->old_cells[1] = box->cells[1];
        note_box_edited(box);
    }
}

void DisplayTest::paint_changed_into(HWND window) {
    // GetDC, unlike BeginPaint, neither clips to the update region nor validates it.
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
