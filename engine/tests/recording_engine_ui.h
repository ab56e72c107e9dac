#pragma once
// An EngineUi for tests: records every call, in order, as one line of text, and throws
// ProgramExit from exit_program so that a test can observe the exit status.

#include <functional>
#include <string>
#include <vector>

#include "engine/engine_ui.h"

namespace morvel::testing {

struct ProgramExit {
    int status;
};

class RecordingEngineUi final : public EngineUi {
  public:
    // Lines such as "send_command main 5", "repaint status",
    // "message_box owner=main icon=exclamation caption=Morvel text=create(): malloc error".
    std::vector<std::string> calls;
    bool boxes_view_open = false;
    // Called from message_box once the call is recorded, to look at the plane while a message
    // is shown.
    std::function<void()> on_message_box;

    void send_command(UiWindow window, unsigned id) override;
    void message_box(const UiWindow* owner, const char* text, const char* caption,
                     MessageIcon icon) override;
    void repaint(UiWindow window) override;
    bool is_open(UiWindow window) override;
    void set_title(UiWindow window, const char* text) override;
    [[noreturn]] void exit_program(int status) override;
};

const char* window_name(UiWindow window);

}  // namespace morvel::testing
