#pragma once
// A headless session with the program's window class registered, for the framework's tests.
// Exits of the program become ProgramExit exceptions; the globals of the framework and of the
// window system are reset before and after each test (reset_framework_globals,
// reset_platform_globals).

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "framework/application.h"
#include "framework/program_exit.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/windows_api.h"
#include "test_application.h"
#include "test_resources.h"

namespace morvel::testing_support {

struct ProgramExit {
    int status;
};

class FrameworkTest : public ::testing::Test {
  protected:
    // With `with_application`, an application named "Morvel" has registered the window class.
    explicit FrameworkTest(bool with_application = true);
    ~FrameworkTest() override;

    // Destroys every window that is still there, so that no message reaches a deleted object.
    void destroy_all_windows();

    using Step = std::function<void(platform::HeadlessBackend&)>;
    // Runs the steps in order, each the next time the program is idle with no message box or
    // chooser open: what a step opens is answered (from the backend's answer queues) before the
    // next step runs. When the steps run out and the program waits, the run stalls (WM_QUIT),
    // which fails the test unless it called backend.expect_stall(); so do steps never run.
    void script(std::vector<Step> steps);

  private:
    // First of the members: the window system's globals are reset around the session.
    platform::PlatformGlobalsReset platform_globals_reset;

  protected:
    platform::HeadlessBackend backend;
    platform::Session session{backend, test_resources()};
    std::optional<TestApplication> application;

  private:
    std::deque<Step> steps;
};

}  // namespace morvel::testing_support
