#include "framework/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/framework_state.h"
#include "framework_fixture.h"

namespace morvel {
namespace {

using testing_support::FrameworkTest;
using testing_support::ProgramExit;
using Log = std::vector<std::string>;

class ProbeWindow : public Window {
  public:
    ProbeWindow(WindowObject* parent_object, const char* name, Log& shared_log)
        : Window(parent_object, name), log(shared_log) {}
    // Takes its system window along, so that no message reaches a deleted object.
    ~ProbeWindow() override {
        log.push_back("delete " + title);
        if (hwnd && IsWindow(hwnd)) {
            DestroyWindow(hwnd);
        }
    }

    // Records the message before the map is searched, so messages without a handler show up in the
    // list too.
    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        dispatched.push_back(message);
        return dispatch_map(message_map, message, wParam, lParam);
    }
    BOOL can_close() override { return allow_close; }
    // By this point the object's pointer must already be in window long 0. It is stored there as a
    // WindowObject*, so it is read back as that type before the comparison.
    void setup_window() override {
        log.push_back("setup_window " + title);
        bound_at_setup = reinterpret_cast<WindowObject*>(GetWindowLong(hwnd, 0)) == this;
    }
    void paint(HDC dc, BOOL, const RECT&) override {
        log.push_back("paint");
        painted_with_dc = static_cast<bool>(dc);
    }
    void destroyed() override { log.push_back("destroyed " + title); }

    // The result decides what follows: window_proc calls DefWindowProc for a positive value and
    // stops at 0.
    LONG on_close(WPARAM, LPARAM) {
        log.push_back("on_close");
        return close_result;
    }
    void on_go() { log.push_back("go"); }

    // A reference, so that parents and children write to one list. The list must outlive every
    // window, as the destructor still writes to it.
    Log& log;
    std::vector<UINT> dispatched;
    BOOL allow_close = TRUE;
    LONG close_result = 1;
    bool bound_at_setup = false;
    bool painted_with_dc = false;

    static const MessageMapEntry<ProbeWindow> message_map[];
};

using Entry = MessageMapEntry<ProbeWindow>;
// WM_CLOSE is matched as a message and 4 as a command id; the end entry closes the table.
constexpr Entry ProbeWindow::message_map[] = {
    Entry::on_message<&ProbeWindow::on_close>(WM_CLOSE),
    Entry::on_command<&ProbeWindow::on_go>(4),
    Entry::end(),
};
static_assert(is_well_formed_map(ProbeWindow::message_map));

class WindowTest : public FrameworkTest {
  protected:
    // PostQuitMessage only puts WM_QUIT in the queue, so the test looks for it there without
    // running a message loop. wParam holds the exit code, 0 here.
    bool quit_is_queued() {
        const auto queued = session.core().queued_messages();
        return std::any_of(queued.begin(), queued.end(),
                           [](const MSG& m) { return m.message == WM_QUIT && m.wParam == 0; });
    }
    Log log;
};

TEST_F(WindowTest, CreateBindsTheObjectAndRunsSetupBeforeItReturns) {
    ProbeWindow window(nullptr, "main", log);
    window.create();
    ASSERT_TRUE(IsWindow(window.hwnd));
    // The window has not been shown, so no paint entry joins the log.
    EXPECT_EQ(log, Log{"setup_window main"});
    EXPECT_TRUE(window.bound_at_setup);
    // The messages the system sends before WM_CREATE get default handling, not the object.
    ASSERT_FALSE(window.dispatched.empty());
    EXPECT_EQ(window.dispatched.front(), WM_CREATE);
    EXPECT_EQ(session.core().window(window.hwnd)->text, "main");
}

TEST_F(WindowTest, FailedCreationEndsTheProgramWithStatusZero) {
    // create() reads the class name from this global, and with an unregistered name CreateWindow
    // returns no window.
    window_class_name = "NotRegistered";
    ProbeWindow window(nullptr, "main", log);
    try {
        window.create();
        FAIL() << "create() returned without a window";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
}

struct CloseCase {
    const char* name;
    BOOL can_close;
    LONG handler_result;
    bool window_stays;
    Log expected_log;
};

// Test listings name a row by its name rather than by its bytes.
void PrintTo(const CloseCase& row, std::ostream* out) { *out << row.name; }

class WindowCloseTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

// can_close() is asked first, and on FALSE the message never gets to the map. Otherwise on_close
// runs, and its result decides whether DefWindowProc destroys the window.
TEST_P(WindowCloseTest, CanCloseAndTheHandlerResultDecide) {
    const CloseCase& c = GetParam();
    ProbeWindow window(nullptr, "w", log);
    window.allow_close = c.can_close;
    window.close_result = c.handler_result;
    window.create();
    log.clear();
    backend.request_close(window.hwnd);
    platform::dispatch_pending_messages();
    EXPECT_EQ(static_cast<bool>(IsWindow(window.hwnd)), c.window_stays);
    EXPECT_EQ(log, c.expected_log);
}

// In the second row on_close returns 1, DefWindowProc destroys the window, and the WM_DESTROY that
// follows logs "destroyed w". In the other two rows the window stays, so that entry is absent.
const CloseCase close_cases[] = {
    {"handler_returning_0_keeps_default_handling_away", TRUE, 0, true, {"on_close"}},
    {"handler_returning_1_lets_default_handling_run", TRUE, 1, false, {"on_close", "destroyed w"}},
    {"can_close_0_calls_no_handler", FALSE, 1, true, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowCloseTest, ::testing::ValuesIn(close_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WindowTest, CommandsGoThroughTheMapAndUnknownOnesOnlyToTheDefault) {
    ProbeWindow window(nullptr, "w", log);
    window.create();
    log.clear();
    backend.choose_menu_item(window.hwnd, 4);
    SendMessage(window.hwnd, WM_COMMAND, 4, 0);
    // No map entry has id 77, so no handler runs and the reply is 0.
    EXPECT_EQ(SendMessage(window.hwnd, WM_COMMAND, 77, 0), 0);
    platform::dispatch_pending_messages();
    EXPECT_EQ(log, (Log{"go"}));
    EXPECT_TRUE(IsWindow(window.hwnd));
}

TEST_F(WindowTest, OnlyTheMainWindowsDestructionPostsQuit) {
    ProbeWindow main(nullptr, "main", log);
    ProbeWindow other(nullptr, "other", log);
    main.create();
    other.create();
    // window_proc compares this global with its own object, so it must be set before either window
    // is destroyed.
    main_window = &main;
    log.clear();

    DestroyWindow(other.hwnd);
    EXPECT_FALSE(quit_is_queued());
    DestroyWindow(main.hwnd);
    EXPECT_TRUE(quit_is_queued());
    EXPECT_EQ(log, (Log{"destroyed other", "destroyed main"}));
    // The global points to a local object, so it is cleared before that object ends.
    main_window = nullptr;
}

TEST_F(WindowTest, PaintGetsTheDeviceContextOfWmPaint) {
    ProbeWindow window(nullptr, "w", log);
    window.create();
    ShowWindow(window.hwnd, SW_SHOW);
    // Handles the first paint caused by showing the window, so that the log below holds just the
    // one asked for by InvalidateRect.
    platform::dispatch_pending_messages();
    log.clear();
    InvalidateRect(window.hwnd, nullptr, TRUE);
    platform::dispatch_pending_messages();
    EXPECT_EQ(log, Log{"paint"});
    EXPECT_TRUE(window.painted_with_dc);
    RECT update{};
    // BeginPaint has validated the area. If an update region remained, the system would keep
    // sending WM_PAINT.
    EXPECT_FALSE(GetUpdateRect(window.hwnd, &update, FALSE));
}

// New children go to the front of the list, which reads newest, middle, older. Removing middle
// must join its two neighbours. The parent's entry comes first because its own destructor body
// runs before the base destructor deletes the children.
TEST_F(WindowTest, ChildrenAreDeletedNewestFirstAfterTheParentsOwnDestructor) {
    auto* parent = new ProbeWindow(nullptr, "parent", log);
    new ProbeWindow(parent, "older", log);
    auto* middle = new ProbeWindow(parent, "middle", log);
    new ProbeWindow(parent, "newest", log);
    delete middle;
    EXPECT_EQ(parent->first_child->next_sibling->next_sibling, nullptr);
    delete parent;
    EXPECT_EQ(log, (Log{"delete middle", "delete parent", "delete newest", "delete older"}));
}

TEST_F(WindowTest, AnObjectThatEndsEarlyUnlinksItselfAndLeavesItsSiblings) {
    auto* parent = new ProbeWindow(nullptr, "parent", log);
    auto* status = new ProbeWindow(parent, "status", log);
    auto* boxes = new ProbeWindow(parent, "boxes", log);
    {
        // A child on the stack has to end before its parent, as here at the end of the block; the
        // parent would otherwise call delete on it.
        ProbeWindow dialog_like(parent, "stack", log);
        EXPECT_EQ(parent->first_child, &dialog_like);
        EXPECT_EQ(boxes->prev_sibling, &dialog_like);
    }
    EXPECT_EQ(parent->first_child, boxes);
    EXPECT_EQ(boxes->prev_sibling, nullptr);
    // With the head gone, the rest of the list must still be linked in both directions.
    EXPECT_EQ(boxes->next_sibling, status);
    EXPECT_EQ(status->prev_sibling, boxes);
    delete parent;
    EXPECT_EQ(log, (Log{"delete stack", "delete parent", "delete boxes", "delete status"}));
}

// The handle is copied once and not followed: "before" keeps its empty handle even after the
// parent gets a window. The locals end in reverse order, so both children unlink before the parent
// goes.
TEST_F(WindowTest, AChildCopiesItsParentsHandleAtConstruction) {
    ProbeWindow parent(nullptr, "parent", log);
    ProbeWindow before(&parent, "before", log);
    parent.create();
    ProbeWindow after(&parent, "after", log);
    EXPECT_FALSE(before.parent_hwnd);
    EXPECT_EQ(after.parent_hwnd, parent.hwnd);
    EXPECT_EQ(after.parent, &parent);
}

}  // namespace
}  // namespace morvel
