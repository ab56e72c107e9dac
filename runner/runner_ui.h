#pragma once
// The runner's stand-in for the user interface: messages go to standard error, there are no
// windows, and the main window's Stop command ends the generation loop.

#include "engine/engine_ui.h"

namespace morvel {

class RunnerUi final : public EngineUi {
  public:
    bool stop_requested = false;

    void send_command(UiWindow window, unsigned id) override;
    void message_box(const UiWindow* owner, const char* text, const char* caption,
                     MessageIcon icon) override;
    void repaint(UiWindow) override {}
    bool is_open(UiWindow) override { return false; }
    void set_title(UiWindow, const char*) override {}
    [[noreturn]] void exit_program(int status) override;
};

}  // namespace morvel
