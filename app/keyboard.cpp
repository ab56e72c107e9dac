// The keys of the main window: scrolling, centring, No Title Bar and help on key-down; the
// character shortcuts of the commands on WM_CHAR. Upper and lower case are different keys.

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/main_window.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

// One scroll step is an eighth of the visible cells. For left and up the sign goes on before
// the shift, so that step rounds toward minus infinity and is at least one cell in a window of
// any size; the step right or down is 0 in a window narrower than 2^(s + 2) pixels.
std::int32_t step_back(std::int16_t size) {
    return shift_down(-size, scale_shift + 2);
}
std::int32_t step_forward(std::int16_t size) {
    return shift_down(size, scale_shift + 2);
}

// -1, 0 or 1 for each direction of a scrolling key.
struct ScrollKey {
    WORD virtual_key;
    int across;
    int down;
};
constexpr ScrollKey scroll_keys[] = {
    {VK_LEFT, -1, 0},    {VK_NUMPAD4, -1, 0}, {VK_RIGHT, 1, 0},     {VK_NUMPAD6, 1, 0},
    {VK_UP, 0, -1},      {VK_NUMPAD8, 0, -1}, {VK_DOWN, 0, 1},      {VK_NUMPAD2, 0, 1},
    {VK_NUMPAD1, -1, 1}, {VK_NUMPAD3, 1, 1},  {VK_NUMPAD7, -1, -1}, {VK_NUMPAD9, 1, -1},
};

std::int32_t step(int direction, std::int16_t size) {
    if (direction < 0) {
        return step_back(size);
    }
    return direction > 0 ? step_forward(size) : 0;
}

// The characters that Ctrl with a letter types.
constexpr signed char control_c = 0x03;
constexpr signed char control_v = 0x16;
constexpr signed char control_y = 0x19;
constexpr signed char control_z = 0x1A;

void set_frame_delay(std::int16_t milliseconds) {
    tick_delay = milliseconds;
    retune_countdown = 0;
}

}  // namespace

LONG MainWindow::on_key_down(WPARAM virtual_key, LPARAM) {
    key_handled = 1;
    for (const ScrollKey& key : scroll_keys) {
        if (key.virtual_key == virtual_key) {
            scroll_by(step(key.across, client_width), step(key.down, client_height));
            return 0;
        }
    }
    switch (virtual_key) {
        case VK_ESCAPE:
            no_title_bar_command();
            break;
        case VK_NUMPAD5:
            centre_image_command();
            break;
        case VK_F1:
            help_contents_command();
            break;
        default:
            key_handled = 0;
            break;
    }
    return 0;
}

LONG MainWindow::on_char(WPARAM character, LPARAM) {
    const auto typed = static_cast<signed char>(character);
    switch (typed) {
        case '!':
            randomize_command();
            break;
        case control_z:
            // Ctrl+Shift+Z types the same character as Ctrl+Z.
            if (GetKeyState(VK_SHIFT) < 0) {
                redo_command();
            } else {
                undo_command();
            }
            break;
        case control_y:
            redo_command();
            break;
        case control_c:
            copy_command();
            break;
        case control_v:
            paste_command();
            break;
        case '+':
        case '=': {
            const POINT point = zoom_point();
            zoom_in_at(static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y));
            break;
        }
        case '-': {
            const POINT point = zoom_point();
            zoom_out_at(static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y));
            break;
        }
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
            // The digit that a keypad key types after its recognised key-down scrolls, it does
            // not change the scale.
            if (!key_handled) {
                set_scale(static_cast<std::int16_t>(typed - '0'));
            }
            break;
        case 'B':
            benchmark_command();
            break;
        case 'C':
            clear_command();
            break;
        case 'F':
            fit_pattern_command();
            break;
        case 'O':
        case 'R':
            show_options_dialog();
            break;
        case 'Q':
            exit_command();
            break;
        case 'S':
            save_pattern_command();
            break;
        case 'c':
            view_cellcount_command();
            break;
        case 'f':
            set_frame_delay(0);
            break;
        case 'g':
            if (run_state == run_running) {
                stop_run();
            } else {
                start_run();
            }
            break;
        case 'h':
            toggle_hide();
            break;
        case 'l':
            open_pattern_at_cursor();
            break;
        case 'm':
            set_frame_delay(250);
            break;
        case 'o':
            single_step();
            break;
        case 'r':
            request_refresh();
            break;
        case 's':
            set_frame_delay(500);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace morvel
