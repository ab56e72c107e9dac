// The demo program runs headless: its window draws, its timer ticks, also behind its modal
// settings dialog, and it ends with exit code 0.

#include <gtest/gtest.h>

#include <string>

#include "platform/demo/demo_program.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/windows_api.h"

namespace {

// Takes the first window whose class is PlatformDemo and returns a null handle when there is none,
// so it gives a usable handle only from script steps that run while the program's window exists.
HWND demo_window() {
    for (HWND window : platform::core().windows()) {
        if (platform::core().window(window)->class_name == "PlatformDemo")
            return window;
    }
    return HWND();
}

// Walks the whole log so that the last entry with a colon and a space wins: "Ticks: 10" gives 10.
// The label before the colon may change without harm; -1 means that no count has been drawn yet.
int ticks_shown(const platform::HeadlessBackend& backend) {
    int ticks = -1;
    for (const auto& text : backend.text_log()) {
        const std::size_t colon = text.text.find(": ");
        if (colon != std::string::npos)
            ticks = std::stoi(text.text.substr(colon + 2));
    }
    return ticks;
}

std::string last_text(const platform::HeadlessBackend& backend) {
    const auto& log = backend.text_log();
    return log.empty() ? std::string() : log.back().text;
}

TEST(Demo, DrawsTicksBehindAModalDialogAndQuitsWithZero) {
    using platform::HeadlessBackend;
    using namespace platform_demo;
    // The steps below are only queued; they run inside run_program. They capture locals by
    // reference, which is sound because run_program returns before this function does.
    HeadlessBackend backend;
    int ticks_before_dialog = 0;
    backend.then_wait(1000);
    backend.then([&](HeadlessBackend& b) {
        ticks_before_dialog = ticks_shown(b);
        EXPECT_EQ(last_text(b), "Ticks: 10");
        b.choose_menu_item(demo_window(), settings_command);
    });
    backend.then([](HeadlessBackend& b) {
        const HWND dialog = b.dialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(b.control_text(dialog, label_edit), "Ticks");
        // The program keeps fifteen characters of this label, so the drawn text starts with "A
        // label much lo", as the later step checks.
        b.set_control_text(dialog, label_edit, "A label much longer than fifteen");
        b.click_control(dialog, fast_check);
    });
    backend.then_wait(1000);
    backend.then([](HeadlessBackend& b) {
        EXPECT_TRUE(b.control_checked(b.dialog(), fast_check));
        b.press_enter();
    });
    backend.then_wait(500);
    backend.then([&](HeadlessBackend& b) {
        const HWND window = demo_window();
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a prefix.
        EXPECT_EQ(last_text(b).rfind("A label much lo: ", 0), 0u) << last_text(b);
        // The first second gave 10 ticks, one per 100 ms. The second behind the dialog must add
        // ten more, and so must the 500 ms after it, where the old rate would give only five: the
        // fast box has taken effect.
        EXPECT_GE(ticks_shown(b), ticks_before_dialog + 10 + 10)
            << "ticks went on behind the dialog";
        int red = 0;
        // Counts the marker's pixels along one row, since each true comparison adds 1; where in
        // the row the marker stands does not matter.
        for (int x = 0; x < 320; ++x)
            red += b.pixel(window, x, 31) == marker_color;
        EXPECT_GT(red, 0);
        EXPECT_EQ(b.pixel(window, 1, 100), RGB(0, 0, 128));
        b.type_char('q');
    });
    const int exit_code = platform::run_program(demo_main, demo_resources, backend);
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(backend.script_fault(), "");
}

namespace second_copy {

LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Registers the class unless a copy of the program runs already, then creates a window of it:
// exit code 1 when that worked, 2 when it did not.
int entry(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
    // Only a first copy registers. With a previous instance the class has to be there already,
    // left in the platform's globals by an earlier run.
    if (!previous) {
        WNDCLASS window_class;
        window_class.style = CS_DBLCLKS;
        window_class.lpfnWndProc = procedure;
        window_class.cbWndExtra = 4;
        window_class.hInstance = instance;
        window_class.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
        window_class.lpszClassName = "SecondCopy";
        // Every outcome has its own code: 3 for a failed registration, 2 for a failed creation, 4
        // for class words that differ from those registered.
        if (!RegisterClass(&window_class))
            return 3;
    }
    const HWND window = CreateWindow("SecondCopy", "copy", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                     CW_USEDEFAULT, 0, HWND(), HMENU(), instance, nullptr);
    if (!window)
        return 2;
    // Reads the class through the window, so a second copy, which fills in no WNDCLASS, still
    // proves that it got the first copy's style and brush.
    return GetClassWord(window, GCW_STYLE) == CS_DBLCLKS &&
                   GetClassWord(window, GCW_HBRBACKGROUND) == GetStockObject(WHITE_BRUSH).value()
               ? 1
               : 4;
}

}  // namespace second_copy

// A second copy registers nothing and uses the class that the first copy registered.
TEST(Demo, ASecondCopyUsesTheClassOfTheFirst) {
    platform::HeadlessBackend backend;
    EXPECT_EQ(platform::run_program(second_copy::entry, {}, backend), 1);
    platform::ProgramOptions second;
    // The entry function only asks whether this handle is null.
    second.previous_instance = HINSTANCE(0x0100);
    EXPECT_EQ(platform::run_program(second_copy::entry, {}, backend, second), 1);
    // This drops the registered class, so the same options now lead to a failed CreateWindow.
    platform::reset_platform_globals();
    EXPECT_EQ(platform::run_program(second_copy::entry, {}, backend, second), 2)
        << "after a reset no first copy has registered the class";
}

}  // namespace
