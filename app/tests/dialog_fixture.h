#pragma once
// A headless session with the program's dialog templates and the display's bitmaps, the
// program's window class, a fresh plane with the default rule, the engine reaching the windows
// through the window system, and every global that the dialogs read or change at its start
// value; all of it is put back afterwards. Exits of the program become ProgramExit exceptions.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/tests/stand_in_main_window.h"
#include "framework/application.h"
#include "framework/message_map.h"
#include "framework/program_exit.h"
#include "framework/window.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/windows_api.h"

namespace morvel::testing {

struct ProgramExit {
    int status;
};

class DialogTest : public ::testing::Test {
  protected:
    DialogTest();
    ~DialogTest() override;

    using Step = platform::HeadlessBackend::Action;
    // Each step runs the next time the program waits with nothing to do (inside a dialog's
    // modal loop, for instance); what a step opens is answered before the next one runs.
    void script(std::vector<Step> steps);
    std::vector<std::string> message_texts() const;
    bool has_update_region(HWND window);
    // Validates every window, so that a test sees only the repaints that come after.
    void validate_everything();
    // Dispatches what is queued, paints included.
    void dispatch_pending();

  private:
    // First of the members: the window system's globals are reset around the session.
    platform::PlatformGlobalsReset platform_globals_reset;

  protected:
    platform::HeadlessBackend backend;
    platform::Session session;
    StandInMainWindow* owner = nullptr;

  private:
    std::unique_ptr<Application> application;
};

}  // namespace morvel::testing
