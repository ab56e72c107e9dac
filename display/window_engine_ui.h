#pragma once
// The engine's contacts with the user interface, served by the window system: its repaint
// requests invalidate the main, Status and Boxes View windows by their handles, its commands
// are sent to them as WM_COMMAND, its messages are message boxes, and its exit ends the program
// as the framework does. The window program installs one at start-up (set_engine_ui).

#include "engine/engine_ui.h"
#include "platform/win_types.h"

namespace morvel {

class WindowEngineUi final : public EngineUi {
  public:
    void send_command(UiWindow window, unsigned id) override;
    void message_box(const UiWindow* owner, const char* text, const char* caption,
                     MessageIcon icon) override;
    void repaint(UiWindow window) override;
    bool is_open(UiWindow window) override;
    void set_title(UiWindow window, const char* text) override;
    [[noreturn]] void exit_program(int status) override;
};

// The system window of the engine's window name; 0 when it does not exist.
HWND window_handle(UiWindow window);

// Installs the program's one WindowEngineUi as the engine's interface to the user interface.
void install_window_engine_ui();

}  // namespace morvel
