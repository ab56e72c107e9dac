/*
 * Builds and tears down the headless surroundings of the dialog tests and passes their steps to
 * the backend. The constructor resets the globals before it fills them in; the destructor first
 * reports any script fault, then removes windows, plane and application in that order and resets
 * the globals again.
 */
#include "dialog_fixture.h"

#include "app/program_resources.h"
#include "display/window_engine_ui.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "framework/framework_state.h"
#include "framework/tests/test_application.h"
#include "layer_globals.h"

namespace morvel::testing {

DialogTest::DialogTest() : session(backend, program_resources) {
    reset_every_layer_globals();
    instance_handle = session.instance();
    show_command = SW_SHOWNORMAL;
    set_exit_handler([](int status) { throw ProgramExit{status}; });
    application = std::make_unique<testing_support::TestApplication>();
    install_window_engine_ui();
    plane_init();
    build_rule_tables();
    count_cells = 1;
    owner = new StandInMainWindow;
    owner->create();
    dispatch_pending();
}

DialogTest::~DialogTest() {
    EXPECT_EQ(backend.script_fault(), "");
    delete owner;
    // Destroying a window also destroys the windows it owns, so a handle in this list may be gone
    // by its turn.
    for (const HWND window : session.core().windows()) {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
    }
    plane_shutdown();
    application.reset();
    reset_every_layer_globals();
}

void DialogTest::script(std::vector<Step> steps) {
    for (Step& step : steps) {
        backend.then(std::move(step));
    }
}

std::vector<std::string> DialogTest::message_texts() const {
    std::vector<std::string> texts;
    for (const auto& shown : backend.message_boxes()) {
        texts.push_back(shown.request.text);
    }
    return texts;
}

bool DialogTest::has_update_region(HWND window) {
    RECT update;
    // FALSE leaves the background alone, and the call does not validate the region, so asking
    // changes nothing.
    return GetUpdateRect(window, &update, FALSE) != 0;
}

void DialogTest::validate_everything() {
    for (const HWND window : session.core().windows()) {
        ValidateRect(window, nullptr);
    }
}

void DialogTest::dispatch_pending() {
    platform::dispatch_pending_messages();
}

}  // namespace morvel::testing
