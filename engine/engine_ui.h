#pragma once
// The engine's few contacts with the user interface, and the view state it reads.
// The window program installs its own EngineUi; tests install a recording one. Without one the
// engine uses a console stand-in that prints messages on standard error.

#include <cstdint>

namespace morvel {

enum class UiWindow { main, status, boxes_view };
enum class MessageIcon { none, exclamation, information };

class EngineUi {
  public:
    virtual ~EngineUi() = default;
    // Sends the command `id` to the window as a WM_COMMAND and returns once it is handled.
    virtual void send_command(UiWindow window, unsigned id) = 0;
    // Shows a modal message box with an OK button; `owner` null means no owner window.
    virtual void message_box(const UiWindow* owner, const char* text, const char* caption,
                             MessageIcon icon) = 0;
    // Has the whole client area repainted, its background erased. Does nothing for a window
    // that is not open.
    virtual void repaint(UiWindow window) = 0;
    virtual bool is_open(UiWindow window) = 0;
    virtual void set_title(UiWindow window, const char* text) = 0;
    // Ends the program with the status. A test stand-in may throw instead of returning.
    [[noreturn]] virtual void exit_program(int status) = 0;
};

// Installs `ui` (not owned; null restores the console stand-in) and returns the previous one.
EngineUi* set_engine_ui(EngineUi* ui);
EngineUi& engine_ui();

// View state of the main window, written by the user interface, read by Randomize, Centre Image
// and the pattern reader. The pixel (px, py) shows the cell
// (view_x + shift_down(px, scale_shift - 1), view_y + shift_down(py, scale_shift - 1)); below
// 1x1 it shows the block of cells, aligned on the block's size, that holds that cell.
extern uint32_t view_x;
extern uint32_t view_y;
// 1..5: a cell is 1 << (scale_shift - 1) pixels square (1x1 to 16x16); 0, -1, -2, -3: a pixel
// shows 1 << (1 - scale_shift) cells square (1:2 to 1:16).
extern int16_t scale_shift;
constexpr int16_t largest_scale = 5;
constexpr int16_t smallest_scale = -3;
extern int16_t client_width;  // main window client area, pixels
extern int16_t client_height;

// The view's shifts at every scale: value >> shift (the floor of the quotient) for a shift of 0 or
// more, value * 2^-shift for a negative one, where the cells are smaller than a pixel.
inline int32_t shift_down(int32_t value, int shift) {
    return shift >= 0 ? value >> shift : value * (int32_t{1} << -shift);
}

// The main window's Stop command.
constexpr unsigned stop_command_id = 5;

}  // namespace morvel
