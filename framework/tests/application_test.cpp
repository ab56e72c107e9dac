/*
 * Checks the life of an application object from construction through its message loop to
 * destruction, and the optional use of a control library. The application class, the window class
 * and the fake library entries append to one log, reached through a global pointer that the
 * fixture sets. Each test builds its own application, in an inner block where the destructor's
 * effects matter, and compares the log after the block.
 */
#include "framework/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/framework_state.h"
#include "framework/window.h"
#include "framework_fixture.h"

namespace morvel {
namespace {

using platform::HeadlessBackend;
using testing_support::FrameworkTest;
using testing_support::ProgramExit;
using Log = std::vector<std::string>;

// Set only while an ApplicationTest exists. Window destructors and the plain library callbacks
// have no fixture to reach, so they write through this pointer without a null check; whatever logs
// must be gone before the fixture clears it.
Log* calls = nullptr;

class LoggedWindow : public Window {
  public:
    LoggedWindow(WindowObject* parent_object, const char* name) : Window(parent_object, name) {}
    ~LoggedWindow() override { calls->push_back("delete " + title); }
    void setup_window() override {
        // Only a window without a parent makes a child. The status window has one, so the nesting
        // stops at one level.
        if (parent == nullptr) {
            (new LoggedWindow(this, "status"))->create();
        }
    }
};

// The program's own application class as the framework expects it to be written.
class ProgramApplication : public Application {
  public:
    explicit ProgramApplication(const char* name) : Application(name) { load_3d_controls(); }
    // A derived destructor body runs before the base destructor, so this entry comes ahead of what
    // Application itself releases.
    ~ProgramApplication() override { calls->push_back("program shut-down"); }

  protected:
    void init_main_window() override {
        calls->push_back("init_main_window");
        // The run test expects the main window to come up maximized because of this value.
        show_command = SW_SHOWMAXIMIZED;
        main_window = new LoggedWindow(nullptr, "main");
    }
};

class ApplicationTest : public FrameworkTest {
  protected:
    ApplicationTest() : FrameworkTest(/*with_application=*/false) { calls = &log; }
    ~ApplicationTest() override { calls = nullptr; }

    // Offers a library with just the named exports, so a case can leave some out. A name other
    // than the first two gets the unregister entry.
    static void register_ctl3d(platform::Core& core, const std::vector<std::string>& names) {
        std::vector<platform::Core::LibraryExport> exports;
        for (const std::string& name : names) {
            FARPROC entry = nullptr;
            if (name == "Ctl3dRegister") {
                entry = reinterpret_cast<FARPROC>(&ctl3d_register);
            } else if (name == "Ctl3dAutoSubclass") {
                entry = reinterpret_cast<FARPROC>(&ctl3d_auto_subclass);
            } else {
                entry = reinterpret_cast<FARPROC>(&ctl3d_unregister);
            }
            exports.push_back({name, entry});
        }
        core.register_library("ctl3dv2.dll", exports);
    }
    static BOOL ctl3d_register(HINSTANCE instance) { return record("Ctl3dRegister", instance); }
    static BOOL ctl3d_auto_subclass(HINSTANCE instance) {
        return record("Ctl3dAutoSubclass", instance);
    }
    static BOOL ctl3d_unregister(HINSTANCE instance) { return record("Ctl3dUnregister", instance); }
    static BOOL record(const char* name, HINSTANCE instance) {
        // A call with another instance handle is marked in the log, which makes the list
        // comparison fail.
        calls->push_back(std::string(name) + (instance == instance_handle ? "" : " (wrong)"));
        return TRUE;
    }

    Log log;
};

TEST_F(ApplicationTest, ARunEndsWithExitCodeZeroWhenTheMainWindowCloses) {
    // Starts at -1 so that an exit code of 0 can only come from run().
    int exit_code = -1;
    script({[&](HeadlessBackend& b) {
        ASSERT_NE(main_window, nullptr);
        const platform::WindowState* shown = session.core().window(main_window->hwnd);
        EXPECT_TRUE(shown->visible);
        EXPECT_EQ(shown->show_state, platform::ShowState::maximized);
        b.request_close(main_window->hwnd);
    }});
    {
        ProgramApplication program("Morvel");
        exit_code = program.run();
        log.push_back("run returned");
    }
    EXPECT_EQ(exit_code, 0);
    // The local object dies after "run returned". Its own destructor body logs first, then the
    // main window goes, and the status child after its parent.
    EXPECT_EQ(log, (Log{"init_main_window", "run returned", "program shut-down", "delete main",
                        "delete status"}));
    EXPECT_EQ(main_window, nullptr);
    EXPECT_TRUE(window_class_name.empty());
}

TEST_F(ApplicationTest, TheMessageLoopReturnsTheQuitCode) {
    ProgramApplication program("Morvel");
    // The quit message is queued before the loop starts, so the loop ends with 7 and not with a
    // default of 0.
    PostQuitMessage(7);
    EXPECT_EQ(program.message_loop(), 7);
}

TEST_F(ApplicationTest, ASecondCopyRegistersNothingAndAFailedRegistrationExitsWithZero) {
    ProgramApplication first("Morvel");
    // A previous instance makes the constructor skip registration, so the name already taken by
    // the first object does no harm.
    previous_instance = instance_handle;
    EXPECT_NO_THROW(ProgramApplication second("Morvel"));
    // With no previous instance the next constructor registers again, fails on the taken name and
    // leaves through the ProgramExit exception.
    previous_instance = HINSTANCE{};
    try {
        ProgramApplication again("Morvel");  // the class name is taken
        FAIL() << "a failed RegisterClass did not end the program";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
}

struct Ctl3dCase {
    const char* name;
    bool present;
    std::vector<std::string> exports;
    // The value ctl3d_loaded must have while the application is alive.
    std::int16_t loaded;
    Log expected;
};

// Test listings name a row by its name rather than by its bytes.
void PrintTo(const Ctl3dCase& row, std::ostream* out) { *out << row.name; }

class Ctl3dTest : public ApplicationTest, public ::testing::WithParamInterface<Ctl3dCase> {};

TEST_P(Ctl3dTest, TheLibraryIsUsedWhenPresentAndLeftAloneOtherwise) {
    const Ctl3dCase& c = GetParam();
    if (c.present) {
        register_ctl3d(session.core(), c.exports);
    }
    {
        ProgramApplication program("Morvel");
        EXPECT_EQ(ctl3d_loaded, c.loaded);
    }
    // Compared after the block, as the unregister call comes only during destruction.
    EXPECT_EQ(log, c.expected);
}

// In the last row the library loads, so the flag is 1 although two of the three entry points are
// absent.
const Ctl3dCase ctl3d_cases[] = {
    {"absent", false, {}, 0, {"program shut-down"}},
    {"present",
     true,
     {"Ctl3dRegister", "Ctl3dAutoSubclass", "Ctl3dUnregister"},
     1,
     {"Ctl3dRegister", "Ctl3dAutoSubclass", "program shut-down", "Ctl3dUnregister"}},
    {"missing_entry_points_are_skipped",
     true,
     {"Ctl3dAutoSubclass"},
     1,
     {"Ctl3dAutoSubclass", "program shut-down"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Ctl3dTest, ::testing::ValuesIn(ctl3d_cases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace morvel
