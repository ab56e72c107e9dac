/*
 * Runs a random soup of cells in a window to show the display code at work. demo_main turns the
 * command line into options, copies them into the shared view state, prepares the plane and rule
 * tables, and then runs the application. Its main window fills the visible cells, opens the Status
 * window and the Boxes View, and steps one generation per timer tick, drawing only what changed.
 * The options and view state must be set before the window exists, because its setup reads them.
 */
#include "display/demo/display_demo.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "display/boxes_view.h"
#include "display/cell_renderer.h"
#include "display/display_state.h"
#include "display/raised_cell_bitmaps.h"
#include "display/run_state.h"
#include "display/status_window.h"
#include "display/window_engine_ui.h"
#include "engine/engine_ui.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"
#include "framework/application.h"
#include "framework/framework_state.h"
#include "framework/message_map.h"
#include "framework/window.h"
#include "platform/win_gdi.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"

namespace morvel::display_demo {

namespace {

constexpr std::uint32_t start_origin = 2100000000;
// on_timer does not look at the id, so a second timer on this window would step generations too.
constexpr UINT run_timer = 1;

DemoOptions options;

class DemoWindow : public Window {
  public:
    DemoWindow() : Window(nullptr, "Display demo") {
        x = 10;
        y = 10;
        width = 660;
        height = 540;
    }

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    static const MessageMapEntry<DemoWindow> message_map[];

    // The client size must be known before scatter_soup, which fills just the cells that fit in
    // it.
    void setup_window() override {
        main_hwnd = hwnd;
        RECT client;
        GetClientRect(hwnd, &client);
        client_width = static_cast<std::int16_t>(client.right);
        client_height = static_cast<std::int16_t>(client.bottom);
        scatter_soup();
        (new StatusWindow(this))->create();
        (new BoxesView(this))->create();
        run_state = run_running;
        SetTimer(hwnd, run_timer, 100, nullptr);
    }

    void paint(HDC dc, BOOL, const RECT&) override { paint_all(dc); }

    // With 3 generations, ticks one to three each step the plane and the fourth stops the timer.
    // The step comes before paint_changed, which draws the difference between the old cells and
    // the new.
    LONG on_timer(WPARAM, LPARAM) {
        if (generations_left <= 0) {
            KillTimer(hwnd, run_timer);
            run_state = run_stopped;
            return 0;
        }
        --generations_left;
        generation_step();
        const HDC dc = GetDC(hwnd);
        paint_changed(dc);
        ReleaseDC(hwnd, dc);
        return 0;
    }

    LONG on_size(WPARAM, LPARAM lParam) {
        // The renderer works out the visible columns and rows from these, so a stale size would
        // leave newly uncovered cells undrawn.
        client_width = static_cast<std::int16_t>(LOWORD(lParam));
        client_height = static_cast<std::int16_t>(HIWORD(lParam));
        mark_all_changed(0);
        return 0;
    }

    // Q ends the demo, as in the program.
    LONG on_char(WPARAM wParam, LPARAM) {
        if (wParam == 'Q') {
            DestroyWindow(hwnd);
        }
        return 0;
    }

    // The Boxes View's close box sends the program's View BoxWindow command.
    void on_view_boxes_window() {
        // paint_changed reads this flag before it has the Boxes View repainted, so it must change
        // together with the window's visibility.
        show_boxes_view = show_boxes_view ? 0 : 1;
        ShowWindow(boxes_view_hwnd, show_boxes_view ? SW_SHOW : SW_HIDE);
    }

  private:
    void scatter_soup() {
        // The fixed seed gives the same soup on each run of a build with equal options and client
        // size.
        std::mt19937 generator(1);
        std::bernoulli_distribution live(options.density_percent / 100.0);
        // A cell is 2^(scale_shift - 1) pixels wide: 640 pixels at scale 3 give 640 >> 2 = 160
        // columns. A scale below 1 would make the shift negative.
        const int columns = client_width >> (scale_shift - 1);
        const int rows = client_height >> (scale_shift - 1);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // A random draw is made for each cell visited, but set_cell runs only for live
                // ones. A non-zero result from it ends the fill and keeps the cells already set.
                if (live(generator) && set_cell(view_x + static_cast<std::uint32_t>(column),
                                                view_y + static_cast<std::uint32_t>(row)) != 0) {
                    return;
                }
            }
        }
    }

    int generations_left = options.generations;
};

using Entry = MessageMapEntry<DemoWindow>;
constexpr Entry DemoWindow::message_map[] = {
    Entry::on_message<&DemoWindow::on_timer>(WM_TIMER),
    Entry::on_message<&DemoWindow::on_size>(WM_SIZE),
    Entry::on_message<&DemoWindow::on_char>(WM_CHAR),
    Entry::on_command<&DemoWindow::on_view_boxes_window>(view_boxes_window_command),
    Entry::end(),
};
static_assert(is_well_formed_map(DemoWindow::message_map));

class DemoApplication : public Application {
  public:
    DemoApplication() : Application("Morvel") {}

  protected:
    void init_main_window() override { main_window = new DemoWindow(); }
};

// The value of "name=value" among the words, or -1.
int option_value(const std::string& words, const char* name) {
    const std::string key = std::string(name) + "=";
    std::size_t at = 0;
    while ((at = words.find(key, at)) != std::string::npos) {
        // The name must start a word, so "xscale=3" does not count as "scale=3".
        if (at == 0 || words[at - 1] == ' ') {
            int value = -1;
            // A value that is not a number is passed over and the search goes on, so "scale=x
            // scale=2" gives 2.
            if (std::sscanf(words.c_str() + at + key.size(), "%d", &value) == 1) {
                return value;
            }
        }
        at += key.size();
    }
    return -1;
}

}  // namespace

// A missing or out-of-range value leaves the default in place: "scale=9 density=40" changes only
// the density.
DemoOptions parse_options(const char* command_line) {
    DemoOptions parsed;
    const std::string words = command_line ? command_line : "";
    if (const int scale = option_value(words, "scale"); scale >= 1 && scale <= 5) {
        parsed.scale = static_cast<std::int16_t>(scale);
    }
    if (const int raised = option_value(words, "3d"); raised >= 0) {
        parsed.raised = static_cast<std::int16_t>(raised != 0);
    }
    if (const int boxes = option_value(words, "boxes"); boxes >= 0) {
        parsed.show_boxes = static_cast<std::int16_t>(boxes != 0);
    }
    if (const int density = option_value(words, "density"); density >= 0 && density <= 100) {
        parsed.density_percent = density;
    }
    if (const int generations = option_value(words, "gens"); generations >= 0) {
        parsed.generations = generations;
    }
    return parsed;
}

const ResourceTable demo_resources{{}, {}, raised_cell_bitmaps, {}};

int demo_main(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    options = parse_options(command_line);
    instance_handle = instance;
    previous_instance = previous;
    show_command = static_cast<std::int16_t>(show);
    scale_shift = options.scale;
    cells_3d = options.raised;
    show_boxes_view = options.show_boxes;
    boxes_view_rect = {700, 60, 960, 320};
    view_x = start_origin;
    view_y = start_origin;
    boxes_view_x = start_origin;
    boxes_view_y = start_origin;
    count_cells = 1;
    install_window_engine_ui();
    plane_init();
    build_rule_tables();
    int status = 0;
    {
        // The inner block destroys the application before plane_shutdown runs.
        DemoApplication application;
        status = application.run();
    }
    plane_shutdown();
    return status;
}

}  // namespace morvel::display_demo
