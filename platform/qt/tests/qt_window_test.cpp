// Top-level and child windows on the Qt backend: menus, keys, mouse, the close box, sizes and
// placement, the caption, painting and text.

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>

#include "platform/qt/top_level_frame.h"
#include "qt_fixture.h"

namespace {

using qt_test::QtTest;

// Exercises windows made through Windows-style calls and compares three views of them: the Qt
// widgets, the window state held by the core, and the messages the program received. A typical
// test creates a window, acts on it from the program's side (SetMenu, ShowWindow, drawing) or from
// the user's side (QTest clicks, events sent to a widget), pumps, and then reads the results.
// Messages gather in the fixture's record, so many tests clear it just before the action they
// measure. The tables here are the resources that the fixture's class hands out for menus and
// icons. The locale test at the end stands apart and builds a backend of its own.
constexpr MenuItemTemplate run_items[] = {
    {"&Go\tg", 4},
    {"&Stop\tg", 5, MF_GRAYED},
    {nullptr, 0, MF_SEPARATOR},
    {"&Hide\th", 8, MF_CHECKED},
};
// The single entry of the bar is a popup whose items are run_items; its id is 0 because choosing
// it opens the popup instead of sending a command.
constexpr MenuItemTemplate bar_items[] = {{"&Run", 0, MF_POPUP, run_items}};
constexpr MenuTemplate menus[] = {{1, bar_items}};
// Pixels are listed row by row from the top: in the 2 by 2 icon, pixel (x, y) is entry y * 2 + x,
// so (0, 1) is entry 2, the blue one.
constexpr COLORREF icon_pixels[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
constexpr IconTemplate icons[] = {{1001, 2, 2, icon_pixels}};

class QtWindowTest : public QtTest {
  protected:
    // The numbers in these tables are the ones the tests pass through MAKEINTRESOURCE: 1 for the
    // menu and 1001 for the icon. The two empty braces leave the other kinds of resource without
    // entries.
    ResourceTable resources() override { return ResourceTable{menus, {}, {}, icons}; }

    // The cast is unchecked, so the window must be a living top-level one: a child's widget is not
    // a TopLevelFrame, and a destroyed window has a null widget.
    bool maximized(HWND window) const {
        return static_cast<platform::qt::TopLevelFrame*>(backend.widget_of(window))->maximized();
    }

    // Looks the action up afresh on each call, so it follows a menu that was replaced. The index
    // is a position in run_items with the separator counted: 0 is Go, 1 is Stop, 2 the separator
    // and 3 Hide. The window must have a menu, or there is no first action to take.
    QAction* run_action(HWND window, int index) {
        QMenuBar* bar = backend.widget_of(window)->findChild<QMenuBar*>();
        return bar->actions().at(0)->menu()->actions().at(index);
    }
};

TEST_F(QtWindowTest, MenuBarShowsTheMenuAndReportsTheChosenCommand) {
    const HWND window =
        create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, LoadMenu(instance(), MAKEINTRESOURCE(1)));
    pump();
    QMenuBar* bar = backend.widget_of(window)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions().at(0)->text(), "&Run");
    QAction* go = run_action(window, 0);
    // The text keeps its tab: what follows it is the shortcut, which Qt shows in a column of its
    // own.
    EXPECT_EQ(go->text(), "&Go\tg");
    EXPECT_TRUE(go->isEnabled());
    EXPECT_FALSE(run_action(window, 1)->isEnabled());
    EXPECT_TRUE(run_action(window, 2)->isSeparator());
    EXPECT_TRUE(run_action(window, 3)->isChecked());

    // Triggering the action stands for the user's choice. The command reaches the program as a
    // message, so it can be looked for only after another pump.
    go->trigger();
    pump();
    const std::vector<MSG> commands = received(window, {WM_COMMAND});
    ASSERT_EQ(commands.size(), 1u);
    // wParam carries the item's id from the table, 4, and not its position, 0. An lParam of 0
    // tells a menu command from one sent by a control.
    EXPECT_EQ(commands[0].wParam, 4);
    EXPECT_EQ(commands[0].lParam, 0);
}

TEST_F(QtWindowTest, MenuStateChangesAreShownAndMenuCanGoAndComeBack) {
    const HWND window =
        create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, LoadMenu(instance(), MAKEINTRESOURCE(1)));
    // MF_BYCOMMAND makes the second argument an id: 5 is Stop at position 1, 4 is Go at position 0
    // and 8 is Hide at position 3. Each change reverses what the template says, so a menu bar
    // built from the template alone would fail the checks below.
    EnableMenuItem(GetMenu(window), 5, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(GetMenu(window), 4, MF_BYCOMMAND | MF_GRAYED);
    CheckMenuItem(GetMenu(window), 8, MF_BYCOMMAND | MF_UNCHECKED);
    pump();
    EXPECT_FALSE(run_action(window, 0)->isEnabled());
    EXPECT_TRUE(run_action(window, 1)->isEnabled());
    EXPECT_FALSE(run_action(window, 3)->isChecked());
    run_action(window, 1)->trigger();
    pump();
    ASSERT_EQ(received(window, {WM_COMMAND}).size(), 1u);
    // Reading the record does not empty it, so the same filter can be asked twice and gives the
    // same messages.
    EXPECT_EQ(received(window, {WM_COMMAND})[0].wParam, 5);

    // The pointer is kept over the removal and the return of the menu, so the test also relies on
    // the bar being hidden and shown again, not deleted and rebuilt.
    QMenuBar* bar = backend.widget_of(window)->findChild<QMenuBar*>();
    // The handle must be fetched before the menu is taken off the window, since GetMenu no longer
    // gives it afterwards. A menu that belongs to no window is the program's to destroy.
    const HMENU menu = GetMenu(window);
    SetMenu(window, HMENU());
    DestroyMenu(menu);
    pump();
    // isHidden tells whether the bar itself was hidden; isVisible would also depend on whether its
    // parents are on screen.
    EXPECT_TRUE(bar->isHidden());
    SetMenu(window, LoadMenu(instance(), MAKEINTRESOURCE(1)));
    pump();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(run_action(window, 0)->isEnabled());  // fresh from the resource
}

TEST_F(QtWindowTest, ClassIconIsTheWindowIcon) {
    const HWND window = create_window();
    pump();
    EXPECT_TRUE(backend.widget_of(window)->windowIcon().isNull());
    // The icon is set on the window's class after the window exists, so the change has to reach a
    // window that is already open.
    SetClassWord(window, GCW_HICON, LoadIcon(instance(), MAKEINTRESOURCE(1001)).value());
    pump();
    // Asking for 2 by 2, the icon's own size, avoids scaling that would mix neighbouring pixels
    // and spoil the exact colours.
    const QImage icon = backend.widget_of(window)->windowIcon().pixmap(2, 2).toImage();
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(icon.pixelColor(0, 1), QColor(0, 0, 255));
}

TEST_F(QtWindowTest, KeyPressGivesKeyDownThenCharThenKeyUp) {
    const HWND window = create_window();
    // Key messages go to the window with the focus. The pump and the clearing after it remove the
    // messages of creation and focus from the record.
    SetFocus(window);
    pump();
    record.messages.clear();
    QTest::keyClick(client_of(window), 'A', Qt::ShiftModifier);
    QTest::keyClick(client_of(window), 'a');
    pump();
    std::vector<MSG> keys = received(window, {WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    // QTest also presses and releases Shift itself for the first click. Without those messages
    // each click leaves three: entries 0 to 2 belong to the first and 3 to 5 to the second, so
    // entry 4 is the second WM_CHAR.
    std::erase_if(keys, [](const MSG& msg) { return msg.wParam == VK_SHIFT; });
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(keys[0].wParam, 'A');
    EXPECT_EQ(keys[1].message, WM_CHAR);
    EXPECT_EQ(keys[1].wParam, 'A');
    EXPECT_EQ(keys[2].message, WM_KEYUP);
    EXPECT_EQ(keys[4].message, WM_CHAR);
    // The key code is that of the key, 'A' with or without Shift; the case shows only in the
    // WM_CHAR.
    EXPECT_EQ(keys[4].wParam, 'a');
}

// A timer of period 0 is due at every retrieval; a key typed while it runs is still the next
// message, before another tick.
TEST_F(QtWindowTest, KeyTypedWhileATimerOfPeriodZeroRunsComesBeforeItsNextTick) {
    const HWND window = create_window();
    SetFocus(window);
    pump();
    // With no callback given, the timer reports through WM_TIMER, which the loop below can count.
    ASSERT_EQ(SetTimer(window, 1, 0, nullptr), 1);
    std::vector<UINT> order;
    MSG msg;
    // The test runs its own message loop because the order of retrieval is what it checks. It ends
    // after four recorded messages, or earlier if GetMessage returns 0 for a quit message.
    while (order.size() < 4 && GetMessage(&msg, HWND(), 0, 0)) {
        if (msg.message == WM_TIMER || msg.message == WM_KEYDOWN)
            order.push_back(msg.message);
        // The key is typed while the second tick is in hand, before it is dispatched. The test on
        // the current message prevents a second typing: another kind of message retrieved next
        // would still find two ticks in the list.
        if (order == std::vector<UINT>{WM_TIMER, WM_TIMER} && msg.message == WM_TIMER)
            QTest::keyClick(client_of(window), 'a');
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_TIMER, WM_TIMER, WM_KEYDOWN, WM_TIMER}));
    KillTimer(window, 1);
}

// A held key repeats its key-down with bit 30 set; Alt and keys pressed with it come as system
// keys, with bit 29 set, and type WM_SYSCHAR.
TEST_F(QtWindowTest, HeldKeysRepeatAndAltKeysAreSystemKeys) {
    const HWND window = create_window();
    SetFocus(window);
    pump();
    record.messages.clear();
    // The last argument is Qt's auto-repeat flag. The events are built by hand so that a second
    // press can come with the flag set and no release between the two, as with a key held down.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), false);
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), false);
    for (QKeyEvent* event : {&first, &repeated, &released})
        QCoreApplication::sendEvent(client_of(window), event);
    pump();
    const std::vector<MSG> downs = received(window, {WM_KEYDOWN});
    ASSERT_EQ(downs.size(), 2u);
    // Bit 30 tells whether the key was already down: 0 for the first press, 1 for the repeated
    // one.
    EXPECT_EQ((downs[0].lParam >> 30) & 1, 0);
    EXPECT_EQ((downs[1].lParam >> 30) & 1, 1);

    record.messages.clear();
    // QTest presses Alt before the F key and releases it after, which gives the outer pair of
    // messages in the expected list.
    QTest::keyClick(client_of(window), Qt::Key_F, Qt::AltModifier);
    pump();
    const std::vector<MSG> keys =
        received(window, {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR});
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const MSG& msg : keys)
        seen.emplace_back(msg.message, msg.wParam);
    // The key code is the capital 'F' while the typed character is the small 'f', as Shift is not
    // held. The plain key messages are in the filter too, so one sent besides a system one would
    // make the lists differ.
    const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_SYSKEYDOWN, VK_MENU},
                                                           {WM_SYSKEYDOWN, 'F'},
                                                           {WM_SYSCHAR, 'f'},
                                                           {WM_SYSKEYUP, 'F'},
                                                           {WM_SYSKEYUP, VK_MENU}};
    EXPECT_EQ(seen, expected);
    for (const MSG& msg : keys)
        EXPECT_EQ((msg.lParam >> 29) & 1, 1) << msg.message;
}

TEST_F(QtWindowTest, KeypadWithNumLockOnTypesDigitsAndOffOnlyMoves) {
    const HWND window = create_window();
    SetFocus(window);
    pump();
    record.messages.clear();
    // Qt reports a keypad key by what it means at the moment: Key_3 with the keypad modifier is
    // the key with NumLock on, Key_Clear is the middle key with it off.
    QTest::keyClick(client_of(window), Qt::Key_3, Qt::KeypadModifier);
    QTest::keyClick(client_of(window), Qt::Key_Clear, Qt::KeypadModifier);
    pump();
    const std::vector<MSG> keys = received(window, {WM_KEYDOWN, WM_CHAR});
    // The 3 key gives a key-down and a character; the clear key gives a key-down and no character,
    // hence three messages and not four.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].wParam, VK_NUMPAD3);
    EXPECT_EQ(keys[1].message, WM_CHAR);
    EXPECT_EQ(keys[1].wParam, '3');
    EXPECT_EQ(keys[2].message, WM_KEYDOWN);
    EXPECT_EQ(keys[2].wParam, VK_CLEAR);
}

TEST_F(QtWindowTest, ClicksArriveWithClientCoordinatesAndDoubleClicksByClass) {
    const HWND window = create_window();
    pump();
    record.messages.clear();
    QTest::mouseClick(client_of(window), Qt::LeftButton, Qt::NoModifier, QPoint(17, 23));
    QTest::mouseClick(client_of(window), Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    pump();
    const std::vector<MSG> clicks =
        received(window, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP});
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[0].message, WM_LBUTTONDOWN);
    // The position is packed with x in the low word and y in the high word: (17, 23) is 23 * 65536
    // + 17 = 1507345.
    EXPECT_EQ(LOWORD(clicks[0].lParam), 17);
    EXPECT_EQ(HIWORD(clicks[0].lParam), 23);
    EXPECT_EQ(clicks[0].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(clicks[1].message, WM_LBUTTONUP);
    EXPECT_EQ(clicks[2].message, WM_RBUTTONDOWN);
    EXPECT_EQ(LOWORD(clicks[2].lParam), 5);

    // The record is cleared so that the left click at (17, 23) does not count as the first press
    // of the pair checked below.
    record.messages.clear();
    // Qt delivers a double click as press, release, double click, release.
    QTest::mouseClick(client_of(window), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseDClick(client_of(window), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(client_of(window), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    pump();
    // The exact list requires the second press to arrive as a double click in place of a
    // button-down, not in addition to one.
    EXPECT_EQ(received_numbers(window, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

TEST_F(QtWindowTest, CapturedMouseMovesOutsideTheWindowKeepNegativeCoordinates) {
    const HWND window = create_window();
    pump();
    // With the capture set, the window goes on receiving the mouse when the pointer is outside its
    // client area, where coordinates can be negative.
    SetCapture(window);
    record.messages.clear();
    // The move has no button of its own, as none changed; the left one is given as held, and that
    // is what must turn up as MK_LBUTTON.
    QMouseEvent move(QEvent::MouseMove, QPointF(-5, -7), QPointF(-5, -7), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client_of(window), &move);
    pump();
    const std::vector<MSG> moves = received(window, {WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 1u);
    // LOWORD is unsigned, so -5 comes out as 65531; the cast to short restores the sign. Code that
    // reads the word without it sees a point far to the right.
    EXPECT_EQ(static_cast<short>(LOWORD(moves[0].lParam)), -5);
    EXPECT_EQ(static_cast<short>(HIWORD(moves[0].lParam)), -7);
    EXPECT_EQ(moves[0].wParam & MK_LBUTTON, MK_LBUTTON);
    ReleaseCapture();
}

TEST_F(QtWindowTest, CloseBoxAsksTheProgramWhichMayKeepTheWindow) {
    const HWND window = create_window();
    // A value returned by the handler is the answer to the message; nullopt leaves the message to
    // the usual handling. Answering WM_CLOSE with 0 therefore stops the default, which is to
    // destroy the window.
    record.handler = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CLOSE)
            return 0;  // the program says no
        return std::nullopt;
    };
    pump();
    backend.widget_of(window)->close();
    pump();
    EXPECT_EQ(received_numbers(window, {WM_CLOSE}).size(), 1u);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(backend.widget_of(window)->isVisible());

    // With no handler the default applies: the same close now destroys the window, and the backend
    // then returns a null widget for its handle. A frame pointer must not be kept past this point.
    record.handler = nullptr;
    backend.widget_of(window)->close();
    pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(backend.widget_of(window), nullptr);
}

TEST_F(QtWindowTest, ClientAreaSitsWhereTheCoreHasIt) {
    const HWND window =
        create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, LoadMenu(instance(), MAKEINTRESOURCE(1)));
    // A window manager places the frame in its own time.
    pump_until([&] {
        // The core's client rectangle is in screen coordinates, so the widget's origin is mapped
        // to the screen before the two are compared. It is read again on each round because either
        // side may still change.
        const RECT& core_client = core().window(window)->client_rect;
        return client_of(window)->mapToGlobal(QPoint(0, 0)) ==
               QPoint(core_client.left, core_client.top);
    });
    const platform::WindowState* state = core().window(window);
    const QWidget* client = client_of(window);
    EXPECT_EQ(client->mapToGlobal(QPoint(0, 0)),
              QPoint(state->client_rect.left, state->client_rect.top));
    // Right and bottom lie just outside the rectangle, so the width is right - left with nothing
    // added.
    EXPECT_EQ(client->width(), state->client_rect.right - state->client_rect.left);
    EXPECT_EQ(client->height(), state->client_rect.bottom - state->client_rect.top);
}

TEST_F(QtWindowTest, UserResizeSendsSizeAndMaximizeKeepsTheNormalRectangle) {
    const HWND window = create_window();
    wait_until_shown(window);
    RECT before;
    GetWindowRect(window, &before);
    record.messages.clear();
    QWidget* frame = backend.widget_of(window);
    // Resizing the frame widget from outside stands for the user dragging the border. This window
    // has no menu bar, so the whole 300 by 200 of the frame becomes client area.
    frame->resize(300, 200);
    const auto client_is_300_by_200 = [&] {
        RECT client;
        GetClientRect(window, &client);
        return client.right == 300 && client.bottom == 200;
    };
    pump_until(client_is_300_by_200);
    // The size may be right for a moment and then be changed by a late answer of the window
    // manager. Settling lets that arrive, and the second wait then requires the size to be right
    // again.
    settle();
    pump_until(client_is_300_by_200);
    const std::vector<MSG> sizes = received(window, {WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(sizes.back().lParam), 300);
    EXPECT_EQ(HIWORD(sizes.back().lParam), 200);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);

    RECT normal;
    // The rectangle is taken after the resize, since that is the size the window has to return to
    // once it is no longer maximized.
    GetWindowRect(window, &normal);
    frame->showMaximized();
    // The window manager may report the new state before the new size.
    pump_until([&] {
        const std::vector<MSG> sizes_now = received(window, {WM_SIZE});
        // Both conditions are needed: a WM_SIZE that says maximized may still carry the old width
        // of 300.
        return !sizes_now.empty() && sizes_now.back().wParam == SIZE_MAXIMIZED &&
               LOWORD(sizes_now.back().lParam) > 300;
    });
    WINDOWPLACEMENT placement;
    GetWindowPlacement(window, &placement);
    EXPECT_EQ(placement.showCmd, SW_SHOWMAXIMIZED);
    // The width and height are compared but not the position.
    EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left,
              normal.right - normal.left);
    EXPECT_EQ(placement.rcNormalPosition.bottom - placement.rcNormalPosition.top,
              normal.bottom - normal.top);
    EXPECT_EQ(received(window, {WM_SIZE}).back().wParam, SIZE_MAXIMIZED);

    ShowWindow(window, SW_SHOWNORMAL);
    // The state and the size are waited for together, because one may be restored before the
    // other.
    pump_until([&] { return !maximized(window) && client_of(window)->size() == QSize(300, 200); });
    EXPECT_FALSE(maximized(window));
    EXPECT_EQ(client_of(window)->size(), QSize(300, 200));
}

TEST_F(QtWindowTest, ProgramMaximizedWindowStartsMaximizedAndKeepsItsNormalRectangle) {
    // The style has no WS_VISIBLE, so the window is first shown by the call that maximizes it. Its
    // normal rectangle is 330 - 30 = 300 wide, so a client wider than 300 proves that it really
    // grew.
    const HWND window = create_window(WS_OVERLAPPEDWINDOW, HMENU(), RECT{30, 40, 330, 240});
    ShowWindow(window, SW_SHOWMAXIMIZED);
    pump_until([&] {
        RECT client;
        GetClientRect(window, &client);
        return maximized(window) && client.right > 300;
    });
    EXPECT_TRUE(maximized(window));
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, client_of(window)->width());
    EXPECT_EQ(client.bottom, client_of(window)->height());
    EXPECT_GT(client.right, 300);
    WINDOWPLACEMENT placement;
    GetWindowPlacement(window, &placement);
    EXPECT_EQ(placement.showCmd, SW_SHOWMAXIMIZED);
    // The window was never shown at its normal size, so these numbers must come from the rectangle
    // given at creation.
    EXPECT_EQ(placement.rcNormalPosition.left, 30);
    EXPECT_EQ(placement.rcNormalPosition.top, 40);
    EXPECT_EQ(placement.rcNormalPosition.right, 330);
    EXPECT_EQ(placement.rcNormalPosition.bottom, 240);
}

// What the window manager may do to a window: a disabled one (its modal dialog is open) is not
// maximized, a dialog with no minimize box is not iconified, and a sizable window keeps a
// client area of at least one pixel.
TEST_F(QtWindowTest, WindowManagerChangesThatTheWindowRefusesAreUndone) {
    const HWND owner =
        create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, LoadMenu(instance(), MAKEINTRESOURCE(1)));
    const HWND dialog = create_window(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, HMENU(),
                                      RECT{100, 100, 300, 200}, owner);
    wait_until_shown(owner);
    wait_until_shown(dialog);
    record.messages.clear();

    // Disabling the owner puts it in the state it has while a modal dialog is open. The calls on
    // the widgets below then play the part of the window manager.
    EnableWindow(owner, FALSE);
    auto* owner_frame = static_cast<platform::qt::TopLevelFrame*>(backend.widget_of(owner));
    owner_frame->showMaximized();
    backend.widget_of(dialog)->showMinimized();
    // The condition waited for next also holds before the changes have taken effect. Settling
    // first gives them time to arrive, so that the wait sees them undone and not merely not yet
    // begun.
    settle();
    pump_until(
        [&] { return !owner_frame->maximized() && !backend.widget_of(dialog)->isMinimized(); });
    for (HWND window : {owner, dialog}) {
        WINDOWPLACEMENT placement;
        GetWindowPlacement(window, &placement);
        EXPECT_EQ(placement.showCmd, SW_SHOWNORMAL) << window.value();
        // The program must not hear of the refused states even in passing: every WM_SIZE it
        // received has to say restored.
        for (const MSG& size : received(window, {WM_SIZE}))
            EXPECT_EQ(size.wParam, SIZE_RESTORED);
    }
    EXPECT_FALSE(owner_frame->maximized());
    EXPECT_FALSE(backend.widget_of(dialog)->isMinimized());

    EnableWindow(owner, TRUE);
    record.messages.clear();
    // The menu bar sits inside the owner's frame, so a frame of 1 by 1 leaves no room of its own
    // for the client area; the minimum has to be enforced.
    owner_frame->resize(1, 1);
    settle();
    RECT client;
    GetClientRect(owner, &client);
    EXPECT_GE(client.right, 1);
    EXPECT_GE(client.bottom, 1);
    // The sizes reported on the way are checked as well as the final one, as a program may divide
    // by the size it is told.
    for (const MSG& size : received(owner, {WM_SIZE})) {
        EXPECT_GE(LOWORD(size.lParam), 1);
        EXPECT_GE(HIWORD(size.lParam), 1);
    }
}

TEST_F(QtWindowTest, CaptionHiddenAndShownAgainFollowsTheStyle) {
    const HWND window = create_window();
    pump();
    QWidget* frame = backend.widget_of(window);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowTitleHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    const LONG_PTR style = GetWindowLong(window, GWL_STYLE);
    // The mask clears the bits 0x004B0000. The later call puts back 0x000B0000 and, within
    // WS_CAPTION, the remaining 0x00400000.
    SetWindowLong(window, GWL_STYLE, style & 0xFFB4FFFF);
    // A new style alone does not redraw the frame; SWP_FRAMECHANGED makes it count. The other
    // flags make the call ignore its zeros, which would otherwise move the window to the corner
    // and shrink it to nothing.
    SetWindowPos(window, HWND(), 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ShowWindow(window, SW_SHOW);
    pump();
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(frame->windowFlags() & Qt::FramelessWindowHint);  // the sizing border stays
    // Qt hides a widget when its window flags are set, so a change of caption could leave the
    // window off the screen.
    EXPECT_TRUE(frame->isVisible());

    SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) | 0x000B0000 | WS_CAPTION);
    SetWindowPos(window, HWND(), 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ShowWindow(window, SW_SHOW);
    // A window manager frames the window again in its own time, and may move it.
    const auto client_where_the_core_has_it = [&] {
        const platform::WindowState* now = core().window(window);
        return client_of(window)->mapToGlobal(QPoint(0, 0)) ==
               QPoint(now->client_rect.left, now->client_rect.top);
    };
    pump_until(client_where_the_core_has_it);
    // The position may match before the new frame is in place and be shifted by it afterwards, so
    // the test lets things settle and waits for agreement once more.
    settle();
    pump_until(client_where_the_core_has_it);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowTitleHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(frame->isVisible());
    const platform::WindowState* state = core().window(window);
    EXPECT_EQ(client_of(window)->mapToGlobal(QPoint(0, 0)),
              QPoint(state->client_rect.left, state->client_rect.top));
}

// Records the rectangles Qt asks a widget to paint.
class PaintLog : public QObject {
  public:
    // In the widget's own coordinates. A paint of several separate areas is logged as the one
    // rectangle that encloses them.
    std::vector<QRect> rects;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // False lets the event go on to the widget, which still paints itself.
        return false;
    }
};

TEST_F(QtWindowTest, DrawingIsShownAndOnlyTheChangedRectangleIsRepainted) {
    const HWND window = create_window();
    // The first showing paints the whole client area. It has to be over before the log is
    // attached, or its rectangle would fail the check below.
    wait_until_shown(window);
    PaintLog log;
    client_of(window)->installEventFilter(&log);
    const HDC dc = GetDC(window);
    const HBRUSH brush = CreateSolidBrush(RGB(200, 30, 60));
    const HBRUSH old_brush = SelectObject(dc, brush);
    SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
    Rectangle(dc, 10, 20, 16, 28);  // fills 10..14 by 20..26
    // A brush must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old_brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
    pump_until([&] { return !log.rects.empty(); });
    ASSERT_FALSE(log.rects.empty());
    for (const QRect& rect : log.rects)
        EXPECT_TRUE(QRect(10, 20, 5, 7).contains(rect)) << rect.x();

    // Grabbing makes the widget paint itself in full, which the log would record too, so it comes
    // after the rectangles have been checked.
    const QImage shown = client_of(window)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(12, 22), QColor(200, 30, 60));
    EXPECT_EQ(shown.pixelColor(14, 26), QColor(200, 30, 60));
    // Columns 10 to 14 and rows 20 to 26 are filled, so (14, 26) is the last coloured corner,
    // while (15, 22) and (12, 27) lie one pixel beyond it and stay white.
    EXPECT_EQ(shown.pixelColor(15, 22), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(12, 27), QColor(255, 255, 255));
    client_of(window)->removeEventFilter(&log);
}

// Each text box pixel is a blend of the two colours: no halo darker or lighter than both, and
// the background shows between and inside the glyphs.
struct TextColors {
    const char* name;
    COLORREF text;
    COLORREF background;
    // OPAQUE or TRANSPARENT. The box is filled with the background colour before the text is
    // drawn, so the same checks hold for both modes.
    int mode;
};

TEST_F(QtWindowTest, TextOutBlendsGlyphsIntoTheBackgroundAndDrawsNothingOutsideItsBox) {
    const TextColors cases[] = {
        {"white on navy, opaque", RGB(255, 255, 255), RGB(0, 0, 128), OPAQUE},
        {"black on white, opaque", RGB(0, 0, 0), RGB(255, 255, 255), OPAQUE},
        {"black on white, transparent", RGB(0, 0, 0), RGB(255, 255, 255), TRANSPARENT},
        {"yellow on grey, transparent", RGB(255, 255, 0), RGB(192, 192, 192), TRANSPARENT},
    };
    const HWND window = create_window();
    pump();
    for (const TextColors& colors : cases) {
        SCOPED_TRACE(colors.name);
        const HDC dc = GetDC(window);
        const HBRUSH brush = CreateSolidBrush(colors.background);
        const RECT all{0, 0, 200, 60};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SetTextColor(dc, colors.text);
        SetBkColor(dc, colors.background);
        SetBkMode(dc, colors.mode);
        // The last argument is the number of characters, and "Generations 40" has 14.
        TextOut(dc, 4, 6, "Generations 40", 14);
        // Width in the low word, height in the high word. It is measured on the same device
        // context as the drawing, so both use the same font.
        const DWORD extent = GetTextExtent(dc, "Generations 40", 14);
        ReleaseDC(window, dc);

        // The pixels are read from the core's surface and not from the widget, so no pump is
        // needed after the drawing.
        const platform::Surface& surface = *core().surface(window);
        // The ends may come in either order, because the text is lighter than the background in
        // some cases and darker in others.
        auto between = [](int value, int a, int b) {
            return value >= std::min(a, b) && value <= std::max(a, b);
        };
        int background = 0;
        int ink = 0;
        int box = 0;
        int outside_changed = 0;
        int off_blend = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) {
                const COLORREF pixel = surface.pixel(x, y);
                ASSERT_EQ(pixel >> 24, 0u);
                // The box starts at (4, 6) and excludes its far edges: with a width of 90 it would
                // cover columns 4 to 93.
                const bool inside =
                    x >= 4 && x < 4 + LOWORD(extent) && y >= 6 && y < 6 + HIWORD(extent);
                if (!inside) {
                    outside_changed += pixel != colors.background;
                    continue;
                }
                ++box;
                background += pixel == colors.background;
                ink += pixel == colors.text;
                // Each channel is checked by itself. For white on navy, blue must lie between 128
                // and 255 while red and green may be anything from 0 to 255; a blue of 100 would
                // be a dark halo.
                const bool blend =
                    between(GetRValue(pixel), GetRValue(colors.text),
                            GetRValue(colors.background)) &&
                    between(GetGValue(pixel), GetGValue(colors.text),
                            GetGValue(colors.background)) &&
                    between(GetBValue(pixel), GetBValue(colors.text), GetBValue(colors.background));
                off_blend += !blend;
            }
        }
        EXPECT_EQ(off_blend, 0);
        EXPECT_EQ(outside_changed, 0);
        // Requires pixels in the full text colour, so text that is missing or merely faint does
        // not pass.
        EXPECT_GT(ink, 10);
        // Text covers well under half of its box.
        EXPECT_GT(background * 2, box);
    }
}

TEST_F(QtWindowTest, ChildWindowShowsItsOwnSurfaceInsideItsParent) {
    const HWND parent = create_window();
    // For a child window the menu argument holds its id, here 7.
    const HWND child = CreateWindow("Test", "child", WS_CHILD | WS_VISIBLE, 30, 40, 100, 24, parent,
                                    HMENU(7), instance(), nullptr);
    pump();
    QWidget* widget = backend.widget_of(child);
    ASSERT_NE(widget, nullptr);
    // The parent is the client widget and not the frame, so the child's position counts from the
    // client area's corner.
    EXPECT_EQ(widget->parentWidget(), client_of(parent));
    EXPECT_EQ(widget->geometry(), QRect(30, 40, 100, 24));
    record.messages.clear();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    pump();
    ASSERT_EQ(received(child, {WM_LBUTTONDOWN}).size(), 1u);
    // The click counts from the child's own corner: x is 3, not the 33 it would be in the parent.
    EXPECT_EQ(LOWORD(received(child, {WM_LBUTTONDOWN})[0].lParam), 3);
    EXPECT_TRUE(received(parent, {WM_LBUTTONDOWN}).empty());
}

}  // namespace

namespace {

// Qt takes the C library's locale from the environment; numbers the program formats with
// printf ("%.3f sec") must keep their decimal point whatever the user's locale is.
TEST(QtBackendLocale, NumbersAreFormattedWithTheCLocaleUnderTheBackend) {
    // A locale with another name is set first, so that finding "C" afterwards shows that creating
    // the backend changed it.
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    platform::qt::QtBackend backend;
    // With a null name setlocale changes nothing and returns the name in force.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", 1.5);
    EXPECT_STREQ(text, "1.500");
}

}  // namespace
