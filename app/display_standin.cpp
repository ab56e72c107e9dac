// FIXME: stand-in for the display layer until it is on main; removed when the display lands.

#include "app/display_standin.h"

#include "engine/box.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "platform/windows_api.h"

namespace morvel {

std::uint16_t run_state = 0;
HWND main_hwnd;
HWND status_hwnd;
HWND boxes_view_hwnd;
std::int16_t show_boxes_view = 0;
std::uint32_t boxes_view_x = 2100000000;
std::uint32_t boxes_view_y = 2100000000;
COLORREF cell_color = RGB(255, 0, 0);
COLORREF background_color = RGB(255, 255, 255);

namespace {

// Fills one cell's square of p pixels: scale_shift 1 gives p = 1 and 5 gives 16, so it must be at
// least 1. From p = 4 up, the last row and column are left out as a gap between cells. With p = 8,
// a cell 3 right of view_x covers pixels 24 to 30.
void draw(HDC dc, std::uint32_t x, std::uint32_t y, COLORREF color) {
    const int p = 1 << (scale_shift - 1);
    // The unsigned difference wraps for a cell just left of the view, and the 16-bit cast makes it
    // negative again: one cell left at p = 8 gives -8.
    const int px = static_cast<std::int16_t>((x - view_x) * p);
    const int py = static_cast<std::int16_t>((y - view_y) * p);
    for (int j = 0; j < (p > 2 ? p - 1 : p); ++j)
        for (int i = 0; i < (p > 2 ? p - 1 : p); ++i)
            SetPixel(dc, px + i, py + j, color);
}

// With changed_only, draws the cells that differ from old_cells, dead ones in the background
// colour. Otherwise it draws live cells alone, so the surface must already be erased.
void draw_boxes(HDC dc, bool changed_only) {
    for (Box* box = box_list; box != nullptr; box = box->list_next) {
        for (unsigned r = 0; r < 8; ++r) {
            for (unsigned c = 0; c < 8; ++c) {
                const bool live = box_test_bit(box, c, r) != 0;
                // An old_cells word holds four rows of eight bits: row 5, column 2 is word 1, bit
                // 10.
                const bool old = (box->old_cells[r >> 2] & (1u << (8 * (r & 3) + c))) != 0;
                if (changed_only ? live != old : live)
                    draw(dc, box->x + c, box->y + r, live ? cell_color : background_color);
            }
        }
    }
}

class StandinEngineUi final : public EngineUi {
  public:
    void send_command(UiWindow, unsigned id) override { SendMessage(main_hwnd, WM_COMMAND, id, 0); }
    void message_box(const UiWindow*, const char* text, const char* caption, MessageIcon) override {
        MessageBox(main_hwnd, text, caption, MB_OK);
    }
    void repaint(UiWindow window) override {
        if (window == UiWindow::main)
            InvalidateRect(main_hwnd, nullptr, TRUE);
        if (window == UiWindow::status)
            InvalidateRect(status_hwnd, nullptr, TRUE);
    }
    bool is_open(UiWindow window) override {
        return window == UiWindow::main ? IsWindow(main_hwnd) : IsWindow(status_hwnd);
    }
    void set_title(UiWindow, const char* text) override { SetWindowText(main_hwnd, text); }
    // The exception keeps the promise not to return and unwinds to whoever catches an int.
    [[noreturn]] void exit_program(int) override { throw 0; }
};

StandinEngineUi standin_ui;

}  // namespace

void paint_changed(HDC dc) {
    // Comes before the run_state test so that the status window refreshes even while no cells are
    // drawn.
    InvalidateRect(status_hwnd, nullptr, TRUE);
    if (run_state == 1)
        return;
    draw_boxes(dc, true);
}

void paint_all(HDC dc) {
    draw_boxes(dc, false);
}

void paint_cell(HDC dc, std::uint32_t x, std::uint32_t y, int live) {
    draw(dc, x, y, live ? cell_color : background_color);
}

StatusWindow::StatusWindow(WindowObject* parent_object) : Window(parent_object, "Status") {
    style = WS_CHILD | WS_VISIBLE;
    x = 0;
    y = 0;
    width = 400;
    height = 24;
}

void StatusWindow::setup_window() {
    status_hwnd = hwnd;
}

BoxesView::BoxesView(WindowObject* parent_object) : Window(parent_object, "Boxes View") {
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    x = 100;
    y = 100;
    width = 100;
    height = 100;
}

void BoxesView::setup_window() {
    boxes_view_hwnd = hwnd;
    // The style lacks WS_VISIBLE, so show_boxes_view decides here whether the window appears.
    ShowWindow(hwnd, show_boxes_view ? SW_SHOW : SW_HIDE);
}

LRESULT BoxesView::window_proc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_CHAR)
        return SendMessage(main_hwnd, message, wParam, lParam);
    // Closing becomes menu command 9, and returning 0 keeps the default handling from destroying
    // the window.
    if (message == WM_CLOSE) {
        SendMessage(main_hwnd, WM_COMMAND, 9, 0);
        return 0;
    }
    return Window::window_proc(message, wParam, lParam);
}

void install_window_engine_ui() {
    set_engine_ui(&standin_ui);
}

}  // namespace morvel
