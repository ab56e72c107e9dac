#include "framework_test.h"

#include <vector>

#include "framework/choose_color.h"
#include "framework/dialog.h"

namespace morvel::testing_support {

FrameworkTest::FrameworkTest(bool with_application) {
    instance_handle = session.instance();
    previous_instance = HINSTANCE{};
    show_command = SW_SHOWNORMAL;
    previous_exit_handler = set_exit_handler([](int status) { throw ProgramExit{status}; });
    saved_custom_colors = custom_colors;
    if (with_application) {
        application.emplace("Morvel");
    }
}

FrameworkTest::~FrameworkTest() {
    EXPECT_EQ(backend.script_fault(), "");
    EXPECT_EQ(steps.size(), 0u) << "scripted step(s) never handed to the program";
    destroy_all_windows();
    application.reset();
    set_exit_handler(previous_exit_handler);
    main_window = nullptr;
    window_class_name.clear();
    dialog_bindings.reset();
    pending_dialog = nullptr;
    ctl3d_loaded = 0;
    ctl3d_library = HMODULE{};
    custom_colors = saved_custom_colors;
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
