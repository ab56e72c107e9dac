#pragma once
// The engine's few contacts with the user interface. The window program installs its own
// EngineUi; tests install a recording one. Without one the engine uses a console stand-in that
// prints messages on standard error. The view state the engine reads is in view_state.h.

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

// The main window's Stop command.
constexpr unsigned stop_command_id = 5;

}  // namespace morvel
