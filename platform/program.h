#pragma once
// Starting a program on the window system: a session ties one core to one backend, and
// run_program runs a WinMain-style entry point inside a session.
//
//   int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
//   int main() {
//     platform::HeadlessBackend backend;  // or the Qt backend of platform/qt/
//     return platform::run_program(WinMain, program_resources, backend);
//   }

#include <string>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/win_resources.h"
#include "platform/win_styles.h"
#include "platform/win_types.h"

namespace platform {

using EntryPoint = int (*)(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line,
                           int show_command);

struct ProgramOptions {
    int show_command = SW_SHOWNORMAL;
    // Nonzero: behave as a second copy of the program, which finds the classes that the program
    // of the last session registered (the first copy) without registering them.
    HINSTANCE previous_instance;
    std::string command_line;
};

// One session at a time. While it lives, the API functions act on its core; at its end every
// window still there is discarded without messages, the GDI objects are freed and the backend is
// detached.
class Session {
  public:
    Session(Backend& backend, const ResourceTable& resources = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Core& core() { return core_; }
    HINSTANCE instance() const { return core_.instance(); }

  private:
    Core core_;
};

// Runs the entry point in a new session and returns its exit code.
int run_program(EntryPoint entry, const ResourceTable& resources, Backend& backend,
                const ProgramOptions& options = {});

// Retrieves and dispatches every message that is ready (queued, paint, due timers) without
// waiting and without moving the clock; for tests that drive the API without an entry point.
// Returns the number of messages dispatched; stops at WM_QUIT, which stays queued, and after
// 10000 messages.
int dispatch_pending_messages();

}  // namespace platform
