// Start-up and shut-down: the exit code, the show command, the window placement stored when the
// main window is destroyed and used at the next start, and the windows the main window makes.

#include "app/app_state.h"
#include "app/program_resources.h"
#include "app/win_main.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "platform/program.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

using LifecycleTest = ProgramTest;

// The checks run inside the program's message loop, while the windows still exist, and the outer
// comparison takes the exit code once the program has ended.
TEST_F(LifecycleTest, StartsStoppedWithItsWindowsAndEndsWithExitCodeZero) {
    EXPECT_EQ(run({
                  at_idle([] {
                      EXPECT_EQ(run_state, 0);
                      EXPECT_TRUE(IsWindowVisible(main_hwnd));
                      EXPECT_TRUE(IsWindow(status_hwnd));
                      EXPECT_TRUE(IsWindow(boxes_view_hwnd));
                      EXPECT_FALSE(IsWindowVisible(boxes_view_hwnd));
                      char title[32];
                      GetWindowText(main_hwnd, title, sizeof title);
                      EXPECT_STREQ(title, "Morvel");
                      EXPECT_TRUE(GetMenu(main_hwnd));
                      // Masking with WS_OVERLAPPEDWINDOW and comparing with the same value
                      // requires every bit of that style, while other bits such as WS_VISIBLE may
                      // be set as well.
                      EXPECT_EQ(static_cast<DWORD>(GetWindowLong(main_hwnd, GWL_STYLE)) &
                                    WS_OVERLAPPEDWINDOW,
                                WS_OVERLAPPEDWINDOW);
                  }),
              }),
              0);
}

TEST_F(LifecycleTest, ClosingTheWindowEndsWithExitCodeZero) {
    // The program is started directly, with the close request as the only scripted step, so this
    // path ends through the window and not through a key.
    backend.then([](platform::HeadlessBackend& b) { b.request_close(main_hwnd); });
    EXPECT_EQ(platform::run_program(WinMain, program_resources, backend), 0);
}

TEST_F(LifecycleTest, TheRestoredPlaceIsStoredAtTheEnd) {
    // The rectangle is read during the run, because the window is gone when run returns. The
    // stored globals can then be compared with it.
    RECT placed;
    EXPECT_EQ(run({at_idle([&] { GetWindowRect(main_hwnd, &placed); })}), 0);
    EXPECT_EQ(main_window_maximized, 0);
    EXPECT_EQ(main_window_rect.left, placed.left);
    EXPECT_EQ(main_window_rect.top, placed.top);
    EXPECT_EQ(main_window_rect.right, placed.right);
    EXPECT_EQ(main_window_rect.bottom, placed.bottom);
}

// The reference rectangle is taken before the window is maximized. What is stored must be this
// normal rectangle together with the flag 1, not the larger rectangle the window has at the end.
TEST_F(LifecycleTest, AMaximizedEndStoresTheRestoredPlaceAndTheNextStartIsMaximized) {
    RECT restored;
    EXPECT_EQ(run({
                  at_idle([&] { GetWindowRect(main_hwnd, &restored); }),
                  [](platform::HeadlessBackend& b) { b.maximize(main_hwnd); },
              }),
              0);
    EXPECT_EQ(main_window_maximized, 1);
    EXPECT_EQ(main_window_rect.left, restored.left);
    EXPECT_EQ(main_window_rect.right, restored.right);
    EXPECT_EQ(main_window_rect.bottom, restored.bottom);
}

// The place and state the last run stored in the settings file.
class NextStartTest : public ProgramTest {
  protected:
    // Has to be called before the program starts, since the start reads these values. The
    // rectangle is written as left, top, right, bottom: "50,60,450,360" is a window 400 wide and
    // 300 high.
    void last_run_ended(const char* maximized, const char* rect) {
        WritePrivateProfileString("Window", "Maximized", maximized, "morvel.ini");
        WritePrivateProfileString("Window", "Window", rect, "morvel.ini");
    }
};

// The options ask for a minimized start, so a maximized window can only come from the settings.
// GetWindowPlacement is used because it still gives the normal rectangle while the window is
// maximized.
TEST_F(NextStartTest, OpensMaximizedWhateverTheShowCommandGiven) {
    last_run_ended("Yes", "50,60,450,360");
    backend.then([](platform::HeadlessBackend& b) {
        WINDOWPLACEMENT placement;
        GetWindowPlacement(main_hwnd, &placement);
        EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
        EXPECT_EQ(placement.rcNormalPosition.left, 50);
        EXPECT_EQ(placement.rcNormalPosition.bottom, 360);
        // Typing Q ends the program, which lets run_program return.
        b.type_char('Q');
    });
    platform::ProgramOptions options;
    options.show_command = SW_SHOWMINIMIZED;
    EXPECT_EQ(platform::run_program(WinMain, program_resources, backend, options), 0);
}

// The reverse of the case above: the options ask for a maximized start and the stored "No" must
// win. The window is not maximized here, so GetWindowRect gives the stored rectangle itself.
TEST_F(NextStartTest, OpensNormalWhateverTheShowCommandGiven) {
    last_run_ended("No", "50,60,450,360");
    backend.then([](platform::HeadlessBackend& b) {
        WINDOWPLACEMENT placement;
        GetWindowPlacement(main_hwnd, &placement);
        EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
        RECT rect;
        GetWindowRect(main_hwnd, &rect);
        EXPECT_EQ(rect.left, 50);
        EXPECT_EQ(rect.top, 60);
        EXPECT_EQ(rect.right, 450);
        EXPECT_EQ(rect.bottom, 360);
        b.type_char('Q');
    });
    platform::ProgramOptions options;
    options.show_command = SW_SHOWMAXIMIZED;
    EXPECT_EQ(platform::run_program(WinMain, program_resources, backend, options), 0);
}

}  // namespace
}  // namespace morvel::testing_support
