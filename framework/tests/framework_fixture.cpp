#include "framework_fixture.h"

#include <vector>

#include "framework/choose_color.h"
#include "framework/dialog.h"
#include "framework/framework_state.h"

namespace morvel::testing_support {

FrameworkTest::FrameworkTest(bool with_application) {
    reset_framework_globals();
    instance_handle = session.instance();
    show_command = SW_SHOWNORMAL;
    set_exit_handler([](int status) { throw ProgramExit{status}; });
    if (with_application) {
        application.emplace("Morvel");
    }
}

FrameworkTest::~FrameworkTest() {
    EXPECT_EQ(backend.script_fault(), "");
    EXPECT_EQ(steps.size(), 0u) << "scripted step(s) never handed to the program";
    destroy_all_windows();
    application.reset();
    reset_framework_globals();
}

void FrameworkTest::script(std::vector<Step> more) {
    for (Step& step : more) {
        steps.push_back(std::move(step));
    }
    // The backend runs a queued action before it answers an open message box or chooser, so a
    // step is handed over only while nothing outside is waiting for its answer.
    backend.set_poll_hook([this](platform::HeadlessBackend& b) {
        if (!steps.empty() && b.pending_actions() == 0 && !session.core().modal_token()) {
            b.then(std::move(steps.front()));
            steps.pop_front();
        }
    });
}

void FrameworkTest::destroy_all_windows() {
    for (const HWND window : session.core().windows()) {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
    }
}

}  // namespace morvel::testing_support
