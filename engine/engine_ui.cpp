#include "engine/engine_ui.h"

#include <cstdio>
#include <cstdlib>

namespace morvel {

namespace {

// Used until a window system installs its own: message boxes go to standard error, windows do
// not exist, and exit_program ends the process.
class ConsoleEngineUi final : public EngineUi {
  public:
    void send_command(UiWindow, unsigned) override {}
    void message_box(const UiWindow*, const char* text, const char* caption, MessageIcon) override {
        std::fprintf(stderr, "%s: %s\n", caption, text);
    }
    void repaint(UiWindow) override {}
    bool is_open(UiWindow) override { return false; }
    void set_title(UiWindow, const char*) override {}
    [[noreturn]] void exit_program(int status) override { std::exit(status); }
};

ConsoleEngineUi console_engine_ui;
EngineUi* installed_ui = &console_engine_ui;

}  // namespace

EngineUi* set_engine_ui(EngineUi* ui) {
    EngineUi* previous = installed_ui;
    installed_ui = ui != nullptr ? ui : &console_engine_ui;
    return previous;
}

EngineUi& engine_ui() {
    return *installed_ui;
}

}  // namespace morvel
