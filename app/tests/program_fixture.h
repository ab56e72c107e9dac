#pragma once
// Runs the real program headless, its entry point and message loop included, with steps that act
// as a user would (menu commands, keys, clicks) and check what follows. Every global of the
// program is back at its start value before each test.

#include <gtest/gtest.h>

#include <concepts>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "platform/headless/headless_backend.h"
#include "platform/windows_api.h"

namespace morvel::testing_support {

using Action = std::function<void(platform::HeadlessBackend&)>;

// One step of a run: an action taken when the program is idle, or a pause during which the
// timers fire at their times.
struct Step {
    template <class F>
    requires std::invocable<F&, platform::HeadlessBackend&> Step(F act) : action(std::move(act)) {}
    static Step pause(DWORD milliseconds) {
        Step step{Action{}};
        step.pause_ms = milliseconds;
        return step;
    }
    Action action;
    DWORD pause_ms = 0;
};

class ProgramTest : public ::testing::Test {
  protected:
    ProgramTest();
    ~ProgramTest() override;

    // Runs the program: the first steps give the client area 640 x 480 with the view at the
    // start origin, then `steps` run one after the other, each when the program is idle, then Q
    // ends it. Returns the exit code; fails the test when a step was left over.
    int run(std::vector<Step> steps);

    static MainWindow& window();
    // The folder of this test's settings file: empty at the start of the test, so that no test
    // starts with what another one left, and removed at its end.
    const std::filesystem::path& settings_folder() const { return settings_folder_; }

    platform::HeadlessBackend backend;

  private:
    std::filesystem::path settings_folder_;
};

// Steps.
Step menu(WORD id);
Step keys(std::string_view characters);
Step key_down(WORD virtual_key);
Step keypad(int digit, bool num_lock);
Step wait(DWORD milliseconds);
// Runs `check` (assertions, or setting up a state) when the program is idle.
Step at_idle(std::function<void()> check);

// What a row of a table does to the program: a command of the menu, or characters typed.
struct Event {
    WORD command = 0;             // the menu command, or 0
    const char* typed = nullptr;  // else the characters typed

    bool is_menu(WORD id) const { return !typed && command == id; }
    bool is_keys(std::string_view characters) const { return typed && characters == typed; }
};
constexpr Event on_menu(WORD command) {
    return Event{command, nullptr};
}
constexpr Event on_keys(const char* characters) {
    return Event{0, characters};
}
Step step_for(const Event& event);

// Client point to screen point for the main window, as GetCursorPos reports it.
POINT screen_point(POINT client);

}  // namespace morvel::testing_support
