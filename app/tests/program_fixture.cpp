/*
 * Drives the real program headless by filling the backend's queue with actions and then entering
 * WinMain, which works through them. The constructor resets the globals and gives the test an
 * empty settings folder, and the destructor clears up both. run() queues the window set-up, the
 * caller's steps and a closing Q before the program starts, so the step builders wrap each backend
 * call in a lambda that reads main_hwnd only when it runs.
 */
#include "program_fixture.h"

#include <unistd.h>

#include "app/app_state.h"
#include "app/program_resources.h"
#include "app/win_main.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/box_records.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"
#include "framework/framework_state.h"
#include "layer_globals.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/win_profile.h"

namespace morvel::testing_support {
namespace {

constexpr std::uint32_t start_origin = 2100000000;

// Every layer's globals, the window system's included: no session is open before or after a run.
void reset_program_globals() {
    platform::reset_platform_globals();
    reset_every_layer_globals();
}

}  // namespace

ProgramTest::ProgramTest() {
    reset_program_globals();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes that run side by side apart. A parameterised test has
    // slashes in its names, such as Table/RunStateTransition, so the path can be several levels
    // deep and create_directories has to make them all.
    settings_folder_ = std::filesystem::temp_directory_path() /
                       ("morvel-test-settings-" + std::to_string(::getpid()) + "-" +
                        test->test_suite_name() + "." + test->name());
    std::filesystem::remove_all(settings_folder_);
    std::filesystem::create_directories(settings_folder_);
    platform::set_profile_directory(settings_folder_);
}

ProgramTest::~ProgramTest() {
    reset_program_globals();
    // With an error code remove_all reports a failure instead of throwing; an exception leaving
    // the destructor would end the test process.
    std::error_code ignored;
    std::filesystem::remove_all(settings_folder_, ignored);
}

int ProgramTest::run(std::vector<Step> steps) {
    backend.then([](platform::HeadlessBackend& b) { b.resize_client(main_hwnd, 640, 480); });
    // The resize kept the centre cell; the tests measure from the start origin.
    backend.then([](platform::HeadlessBackend&) {
        view_x = start_origin;
        view_y = start_origin;
    });
    for (Step& step : steps) {
        if (step.action) {
            backend.then(std::move(step.action));
        } else {
            backend.then_wait(step.pause_ms);
        }
    }
    backend.then([](platform::HeadlessBackend& b) { b.type_char('Q'); });
    const int exit_code = platform::run_program(WinMain, program_resources, backend);
    // A step left in the queue never made its checks. EXPECT and not ASSERT, which cannot return
    // from a function with a result.
    EXPECT_EQ(backend.pending_actions(), 0u) << "the program ended before every step ran";
    return exit_code;
}

MainWindow& ProgramTest::window() {
    return *static_cast<MainWindow*>(main_window);
}

Step menu(WORD id) {
    return Action{[id](platform::HeadlessBackend& b) { b.choose_menu_item(main_hwnd, id); }};
}

// The characters are copied into the lambda, as the caller's text may be gone when the step runs.
Step keys(std::string_view characters) {
    return Action{
        [text = std::string(characters)](platform::HeadlessBackend& b) { b.type_text(text); }};
}

Step key_down(WORD virtual_key) {
    return Action{[virtual_key](platform::HeadlessBackend& b) { b.press_key(virtual_key); }};
}

Step keypad(int digit, bool num_lock) {
    return Action{
        [digit, num_lock](platform::HeadlessBackend& b) { b.press_keypad(digit, num_lock); }};
}

Step wait(DWORD milliseconds) {
    return Step::pause(milliseconds);
}

Step at_idle(std::function<void()> check) {
    return Action{[check = std::move(check)](platform::HeadlessBackend&) { check(); }};
}

Step step_for(const Event& event) {
    return event.typed ? keys(event.typed) : menu(event.command);
}

POINT screen_point(POINT client) {
    ClientToScreen(main_hwnd, &client);
    return client;
}

}  // namespace morvel::testing_support
