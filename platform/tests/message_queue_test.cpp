// The queue: orderings, filters, translation, quitting, timers, input and stalls.

#include <utility>

#include "platform/platform_state.h"
#include "platform/tests/headless_fixture.h"

namespace platform_test {
namespace {

using MessageQueueTest = HeadlessTest;

// The new window has a paint due from the start, and the period of 0 makes the timer due as well,
// yet both posted messages come first.
TEST_F(MessageQueueTest, WmPaintComesOnlyAfterThePostedMessagesAndWmTimerAfterThat) {
    const HWND window = create_window();
    SetTimer(window, 1, 0, nullptr);
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(window, WM_USER + 2, 0, 0);
    std::vector<UINT> order;
    MSG msg;
    for (int i = 0; i < 4 && GetMessage(&msg, HWND(), 0, 0); ++i) {
        order.push_back(msg.message);
        // Dispatching is part of the order: the default handling of WM_PAINT validates the window.
        // Without it the paint would stay due and come again ahead of the timer.
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueueTest, DefWindowProcValidatesAndErasesWithTheClassBrush) {
    const HWND window = create_window();
    // The brush enters the class after the window was created. It still counts, because the
    // background is erased only when the WM_PAINT is handled.
    SetClassWord(window, GCW_HBRBACKGROUND, CreateSolidBrush(RGB(9, 8, 7)).value());
    EXPECT_EQ(platform::dispatch_pending_messages(), 1);
    EXPECT_EQ(backend.pixel(window, 5, 5), RGB(9, 8, 7));
    MSG msg;
    // A paint that did not validate the window would be found here again.
    EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, PeekMessageFiltersByWindowAndRangeAndCanLeaveTheMessage) {
    const HWND first = create_window();
    const HWND second = create_window();
    // Both new windows have a paint due; validating them leaves only the posted messages to be
    // found.
    ValidateRect(first, nullptr);
    ValidateRect(second, nullptr);
    PostMessage(first, WM_KEYDOWN, 'A', 0);
    PostMessage(second, WM_LBUTTONDOWN, 0, 0);
    PostMessage(second, WM_KEYDOWN, 'B', 0);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, second, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE | PM_NOYIELD));
    // PM_NOREMOVE leaves the message queued, so the same call with PM_REMOVE finds 'B' once more
    // and only the third call comes back empty.
    ASSERT_TRUE(PeekMessage(&msg, second, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 'B');
    ASSERT_TRUE(PeekMessage(&msg, second, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 'B');
    EXPECT_FALSE(PeekMessage(&msg, second, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    // Taking 'B' out from behind the others leaves their order alone: the key for first, then the
    // button press for second.
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, first);
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
}

// The Benchmark polls for a key press addressed to its dialog while the focus is in one of the
// dialog's controls: a window filter takes the messages of the window's children too.
TEST_F(MessageQueueTest, AWindowFilterTakesTheMessagesOfItsChildren) {
    const HWND parent = create_window();
    const HWND child = create_window(WS_CHILD | WS_VISIBLE, parent, HMENU(101), {0, 0, 50, 20});
    const HWND other = create_window();
    ValidateRect(parent, nullptr);
    ValidateRect(child, nullptr);
    ValidateRect(other, nullptr);
    SetFocus(child);
    backend.type_char('x');
    // A key for an unrelated window, which neither filter may take. It stays queued while the last
    // two peeks find nothing.
    PostMessage(other, WM_KEYDOWN, 'Y', 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, parent, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.hwnd, child);
    // The key message carries the virtual key, the capital letter, although a small x was typed.
    EXPECT_EQ(msg.wParam, 'X');
    EXPECT_FALSE(PeekMessage(&msg, parent, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD));
    EXPECT_FALSE(PeekMessage(&msg, child, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD));
}

TEST_F(MessageQueueTest, WmQuitEndsTheLoopWithItsCode) {
    create_window();
    // The visible window still has a paint due, but WM_QUIT overtakes it. GetMessage returns FALSE
    // for it and still fills in msg, so the exit code can be read from wParam after the loop.
    PostQuitMessage(42);
    MSG msg;
    int dispatched = 0;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        DispatchMessage(&msg);
        ++dispatched;
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 42);
    EXPECT_EQ(dispatched, 0) << "WM_QUIT was posted before the paint was due";
}

TEST_F(MessageQueueTest, TranslateMessageQueuesTheCharacterRightBehindItsKey) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    backend.type_char('g');
    backend.press_key(VK_F1);
    std::vector<std::pair<UINT, WPARAM>> seen;
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        // All the input is reported before the loop starts, so a WM_CHAR simply put at the end of
        // the queue would come after the WM_KEYUP. It has to go in right behind the key being
        // translated. F1 stands for no character and adds no WM_CHAR.
        TranslateMessage(&msg);
        seen.emplace_back(msg.message, msg.wParam);
    }
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, 'G'}, {WM_CHAR, 'g'}, {WM_KEYUP, 'G'}, {WM_KEYDOWN, VK_F1}, {WM_KEYUP, VK_F1}};
    EXPECT_EQ(seen, expected);
}

TEST_F(MessageQueueTest, KeypadKeysDependOnNumLock) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    // The flag is the Num Lock state. With it on, key 3 is VK_NUMPAD3 and translates to the
    // character '3'; with it off, key 5 is VK_CLEAR and gives no character.
    backend.press_keypad(3, true);
    backend.press_keypad(5, false);
    std::vector<std::pair<UINT, WPARAM>> downs;
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        // Leaves out only the releases, so the characters made by TranslateMessage are collected
        // along with the key presses.
        if (msg.message != WM_KEYUP)
            downs.emplace_back(msg.message, msg.wParam);
    }
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_NUMPAD3}, {WM_CHAR, '3'}, {WM_KEYDOWN, VK_CLEAR}};
    EXPECT_EQ(downs, expected);
}

TEST_F(MessageQueueTest, MousePositionsAreSigned16BitAndCaptureRedirectsThem) {
    const HWND window =
        create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND(), HMENU(), {300, 200, 700, 500});
    const HWND other = create_window();
    ValidateRect(window, nullptr);
    ValidateRect(other, nullptr);
    SetCapture(window);
    // Both client rectangles are in the same coordinates, so their difference turns a position in
    // other into one in the capture window. The two windows share a style and their frames cancel
    // out: x is 10 - 300 + 3 = -287 and y is 20 - 200 + 4 = -176.
    const RECT a = core().window(window)->client_rect;
    const RECT b = core().window(other)->client_rect;
    ASSERT_NE(b.left - a.left, 0);
    ASSERT_NE(b.top - a.top, b.left - a.left) << "a swap of x and y must show";
    backend.mouse_move(other, {3, 4});  // left of and above the capture window's client area
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    // LOWORD gives an unsigned word, 65249 for -287; the cast to short brings the sign back.
    EXPECT_EQ(static_cast<short>(LOWORD(msg.lParam)), b.left - a.left + 3);
    EXPECT_EQ(static_cast<short>(HIWORD(msg.lParam)), b.top - a.top + 4);
    ReleaseCapture();
    backend.mouse_move(window, {-5, -7});
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<short>(LOWORD(msg.lParam)), -5);
    EXPECT_EQ(static_cast<short>(HIWORD(msg.lParam)), -7);
}

TEST_F(MessageQueueTest, DoubleClicksNeedTheClassStyleAndTheTimeLimit) {
    // The class style is 0, without CS_DBLCLKS, so quick second presses on its windows stay plain
    // presses.
    ASSERT_NE(register_recording_class(instance(), "NoDoubleClicks", 0), 0);
    struct Case {
        const char* class_name;
        std::vector<UINT> downs;
    };
    const Case cases[] = {
        {"Test", {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}},
        {"NoDoubleClicks", {WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.class_name);
        const HWND window = CreateWindow(c.class_name, "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                                         20, 400, 300, HWND(), HMENU(), instance(), nullptr);
        ValidateRect(window, nullptr);
        backend.click(window, {5, 5});
        backend.click(window, {5, 5});
        // Moves the third press out of the double-click time, so it is a single press for both
        // classes.
        backend.advance_clock(1000);
        backend.click(window, {5, 5});
        std::vector<UINT> downs;
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (msg.hwnd == window && msg.message != WM_LBUTTONUP && msg.message != WM_MOUSEMOVE)
                downs.push_back(msg.message);
        }
        EXPECT_EQ(downs, c.downs);
        DestroyWindow(window);
    }
}

// The second press counts as a double click only inside the double-click rectangle, the
// metric's width and height centred on the first press (4 here: 2 pixels before, 1 after).
TEST_F(MessageQueueTest, ADoubleClickTakesASecondPressInsideTheRectangleAroundTheFirst) {
    struct Case {
        const char* name;
        POINT second;
        UINT expected;
    };
    // Around a first press at 20 the rectangle covers 18 to 21 on each axis, so 18 and 21 are the
    // last positions that count and 17 and 22 the first that do not. Comparing cells of a fixed
    // 4-pixel grid would fail here: 18 and 20 lie in different cells and still make a double
    // click.
    const Case cases[] = {
        {"the same pixel", {20, 20}, WM_LBUTTONDBLCLK},
        {"two to the left and above", {18, 18}, WM_LBUTTONDBLCLK},
        {"one to the right and below", {21, 21}, WM_LBUTTONDBLCLK},
        {"two to the right", {22, 20}, WM_LBUTTONDOWN},
        {"three to the left", {17, 20}, WM_LBUTTONDOWN},
        {"the next 4-pixel cell below", {20, 24}, WM_LBUTTONDOWN},
        {"the next 4-pixel cell on the diagonal", {24, 24}, WM_LBUTTONDOWN},
    };
    // The positions in the table are worked out for a metric of 4 and mean nothing for another
    // value.
    ASSERT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the rounds apart. A second press at (22, 20) has a rectangle from 20 to 23 across
        // and 18 to 21 down, which holds (20, 20); without the pause the next round's first press
        // would pair with it.
        backend.advance_clock(1000);
        backend.click(window, {20, 20});
        backend.click(window, c.second);
        std::vector<UINT> downs;
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK)
                downs.push_back(msg.message);
        }
        EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, c.expected}));
    }
}

// A left click and a quick right click on the same spot (draw a cell, then recentre) are two
// single presses: a double click takes two presses of the same button.
TEST_F(MessageQueueTest, ADoubleClickTakesTwoPressesOfTheSameButton) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    // The spot is the same and the clock is not advanced, so only the button tells the presses
    // apart. The last left press is no double click either: the right press in between breaks the
    // pair.
    backend.click(window, {5, 5});
    backend.right_click(window, {5, 5});
    backend.click(window, {5, 5});
    std::vector<UINT> downs;
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (msg.message != WM_LBUTTONUP && msg.message != WM_RBUTTONUP)
            downs.push_back(msg.message);
    }
    EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(MessageQueueTest, AClickActivatesItsWindowAndTheKeysBehindItFollow) {
    const HWND first = create_window();
    const HWND second = create_window();
    ValidateRect(first, nullptr);
    ValidateRect(second, nullptr);
    ASSERT_EQ(GetFocus(), second);
    // Click and key are both reported before any message is taken, while second has the focus. The
    // key must still go to first, because the click ahead of it moves the activation there.
    backend.click(first, {5, 5});
    backend.type_char('a');
    std::vector<HWND> keys;
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (msg.message == WM_KEYDOWN)
            keys.push_back(msg.hwnd);
    }
    EXPECT_EQ(keys, std::vector<HWND>{first});
    EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(MessageQueueTest, DisabledWindowsGetNoInput) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    // Gives the window the focus while it is still enabled, so that the typed key is aimed at it
    // and only the disabled state can keep the key away.
    SetFocus(window);
    EnableWindow(window, FALSE);
    backend.click(window, {5, 5});
    backend.type_char('x');
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    // The refused input is not dropped silently: at least one beep is recorded.
    EXPECT_FALSE(backend.beeps().empty());
}

TEST_F(MessageQueueTest, TimersFireAtTheirPeriodUnderTheManualClockAndTheSameIdReplaces) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    ASSERT_EQ(SetTimer(window, 1, 100, nullptr), 1);
    std::vector<DWORD> times;
    MSG msg;
    // With nothing else to do, GetMessage moves the manual clock on to the timer's next due time,
    // which makes the times exact.
    while (times.size() < 3 && GetMessage(&msg, HWND(), 0, 0)) {
        if (msg.message == WM_TIMER)
            times.push_back(timeGetTime());
    }
    EXPECT_EQ(times, (std::vector<DWORD>{100, 200, 300}));
    // The same id replaces the timer and starts its period at the current time: 300 + 250 = 550.
    // If the old period were still running, a WM_TIMER would come at 400.
    SetTimer(window, 1, 250, nullptr);
    ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(timeGetTime(), 550u);
    EXPECT_TRUE(KillTimer(window, 1));
    // Only one timer was left to kill, as the second SetTimer added none.
    EXPECT_FALSE(KillTimer(window, 1));
}

// A run whose ticks take longer than their period, or a period of 0, keeps a timer due at every
// retrieval; input must still come first, as a paint does, also in the middle of the run.
TEST_F(MessageQueueTest, InputReportedWhileATimerIsDueComesBeforeTheTimer) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    SetFocus(window);
    for (const UINT period : {10u, 0u}) {
        SCOPED_TRACE(period);
        SetTimer(window, 1, period, nullptr);
        // 50 ms is past either period, so the timer is due at the first retrieval already.
        backend.advance_clock(50);
        std::vector<UINT> order;
        bool typed = false;
        // Each tick takes longer than the period; after the second the user types.
        backend.set_poll_hook([&](platform::HeadlessBackend& b) {
            b.advance_clock(20);
            // The hook can run more than once while two messages are recorded; the exchange makes
            // sure the key is typed a single time.
            if (order.size() == 2 && !std::exchange(typed, true))
                b.type_char('x');
        });
        MSG msg;
        while (order.size() < 4 && GetMessage(&msg, HWND(), 0, 0)) {
            if (msg.message == WM_KEYDOWN || msg.message == WM_TIMER)
                order.push_back(msg.message);
        }
        EXPECT_EQ(order, (std::vector<UINT>{WM_TIMER, WM_TIMER, WM_KEYDOWN, WM_TIMER}));
        // The hook refers to this round's order and typed, so it must be gone before they are.
        backend.set_poll_hook(nullptr);
        // Takes out the key messages still queued, such as the release of the typed key, so that
        // the next period starts without them.
        while (PeekMessage(&msg, HWND(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
    }
}

// A period of 0 (a re-tuned run with no frame delay whose tick measured 0 ms) must not keep the
// manual clock standing, or the script behind it never runs.
TEST_F(MessageQueueTest, ATimerWithPeriodZeroLetsTheScriptRun) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    SetFocus(window);
    SetTimer(window, 1, 0, nullptr);
    backend.then([](platform::HeadlessBackend& b) { b.type_char('q'); });
    MSG msg;
    int ticks = 0;
    // The bound of 100 ticks makes a script that never runs fail the checks below instead of
    // looping forever.
    while (ticks < 100 && GetMessage(&msg, HWND(), 0, 0) && msg.message != WM_KEYDOWN) {
        if (msg.message == WM_TIMER)
            ++ticks;
    }
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(ticks, 0) << "the step that types comes before the first tick";
}

// Runs body(window) in a session on the test's own backend, with one recording window.
template <typename Body>
void with_window_on(platform::Backend& backend, DWORD style, Body body) {
    platform::reset_platform_globals();
    {
        // The inner block ends the session before the globals are reset again, the same order as
        // in the fixture's TearDown.
        platform::Session session(backend);
        ASSERT_NE(platform_test::register_recording_class(session.instance()), 0);
        const HWND window = CreateWindow("Test", "test window", style, 0, 0, 100, 100, HWND(),
                                         HMENU(), session.instance(), nullptr);
        body(window);
        DestroyWindow(window);
    }
    platform::reset_platform_globals();
}

// The clock of a backend that moves only when the program waits for a later time: a timer of
// period 0 must fire again without such a wait, however many times in a row.
class WaitRecordingBackend : public platform::HeadlessBackend {
  public:
    void wait_for_input(std::optional<DWORD> deadline) override {
        // The signed difference stays right when the 32-bit clock wraps: at clock 0xFFFFFFFB a
        // deadline of 5 is 10 ms ahead. With no deadline, or one already reached, the call returns
        // at once and leaves the clock alone.
        if (deadline && static_cast<std::int32_t>(*deadline - clock()) > 0) {
            ++waits_for_later;
            advance_clock(*deadline - clock());
        }
    }
    int waits_for_later = 0;
};

TEST(MessageQueueClockTest, ATimerWithPeriodZeroFiresAgainWithoutWaitingForTheClock) {
    WaitRecordingBackend backend;
    // The window is created without WS_VISIBLE, so no paint is due and each message taken must be
    // a tick.
    with_window_on(backend, WS_OVERLAPPEDWINDOW, [&](HWND window) {
        ASSERT_EQ(SetTimer(window, 1, 0, nullptr), 1);
        MSG msg;
        for (int tick = 0; tick < 5; ++tick) {
            ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
            EXPECT_EQ(msg.message, WM_TIMER);
        }
        EXPECT_EQ(backend.clock(), 0u);
        EXPECT_EQ(backend.waits_for_later, 0);
    });
}

// Asking the display where the pointer is can wait for its reply, so messages carry the position
// the backend last knew; only GetCursorPos asks.
class CursorAskingBackend : public platform::HeadlessBackend {
  public:
    // Counts the calls and answers with a position unlike the known one, so a message that took
    // its position from here would show in both ways.
    POINT cursor_position() override {
        ++asked;
        return POINT{300, 400};
    }
    POINT known_cursor_position() override { return POINT{30, 40}; }
    int asked = 0;
};

TEST(MessageQueueCursorTest, MessagesCarryTheKnownPositionAndOnlyGetCursorPosAsks) {
    CursorAskingBackend backend;
    with_window_on(backend, WS_OVERLAPPEDWINDOW | WS_VISIBLE, [&](HWND window) {
        ASSERT_EQ(SetTimer(window, 1, 0, nullptr), 1);
        PostMessage(window, WM_USER, 0, 0);
        MSG msg;
        // One message from each source: posted, made for a due paint and made for a due timer.
        // Each has to carry the known position. The dispatch validates the window, so that the
        // timer gets its turn after the paint.
        for (const UINT expected : {UINT{WM_USER}, UINT{WM_PAINT}, UINT{WM_TIMER}}) {
            ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
            EXPECT_EQ(msg.message, expected);
            EXPECT_EQ(msg.pt.x, 30);
            EXPECT_EQ(msg.pt.y, 40);
            DispatchMessage(&msg);
        }
        EXPECT_EQ(backend.asked, 0);
        POINT point{};
        ASSERT_TRUE(GetCursorPos(&point));
        EXPECT_EQ(point.x, 300);
        EXPECT_EQ(backend.asked, 1);
    });
}

TEST_F(MessageQueueTest, SetTimerFailsBeyondTheLimit) {
    const HWND window = create_window();
    core().set_timer_limit(1);
    EXPECT_EQ(SetTimer(window, 1, 10, nullptr), 1);
    EXPECT_EQ(SetTimer(window, 1, 20, nullptr), 1) << "replacing needs no new timer";
    // A new id needs a second timer, which the limit of 1 refuses; SetTimer reports that with 0.
    EXPECT_EQ(SetTimer(window, 2, 10, nullptr), 0);
}

TEST_F(MessageQueueTest, AProgramWithNothingToWaitForStallsInsteadOfHanging) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    // Announces that the stall is wanted; it has to come before the GetMessage that runs into it.
    backend.expect_stall();
    MSG msg;
    // No message, timer or scripted step is left that could end the wait. GetMessage then returns
    // FALSE as for WM_QUIT, with the stall code in wParam, so an ordinary message loop ends too.
    EXPECT_FALSE(GetMessage(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.wParam, platform::HeadlessBackend::stall_exit_code);
    EXPECT_TRUE(backend.stalled());
}

TEST_F(MessageQueueTest, ScriptedActionsRunWhenTheProgramWaits) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    // Only stored here; the step runs once GetMessage finds the queue empty. The key reaches the
    // window without a SetFocus, since a new visible window already has the focus.
    backend.then([&](platform::HeadlessBackend& driver) { driver.type_char('q'); });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.hwnd, window);
}

TEST_F(MessageQueueTest, InputArrivesWhileABusyLoopPollsAndIsRemovedWithoutDispatch) {
    const HWND window = create_window();
    ValidateRect(window, nullptr);
    SetFocus(window);
    int polls = 0;
    backend.set_poll_hook([&](platform::HeadlessBackend& b) {
        if (++polls == 50)
            b.type_char('x');
    });
    MSG msg;
    int generations = 0;
    // Each PeekMessage polls the backend once, even with PM_NOYIELD. The key is typed during the
    // 50th poll and found by that same call, so 49 calls came back empty before it.
    while (!PeekMessage(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD))
        ++generations;
    EXPECT_EQ(generations, 49);
    EXPECT_EQ(msg.wParam, 'X');
    EXPECT_TRUE(received(window, {WM_KEYDOWN}).empty()) << "removed, never dispatched";
}

}  // namespace
}  // namespace platform_test
