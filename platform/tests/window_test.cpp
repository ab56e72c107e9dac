// Windows: creation order, destruction, invalidation of children, geometry, frames, extra bytes,
// focus and capture.

#include <concepts>

#include "platform/tests/headless_fixture.h"

namespace platform_test {
namespace {

using WindowTest = HeadlessTest;

// The handler captures what WM_CREATE carries while CreateWindow is still running, and the checks
// afterwards compare it with the returned handle and the pointer passed in. The recorded messages
// then show that WM_GETMINMAXINFO and WM_NCCREATE come before WM_CREATE, and WM_SIZE after it.
TEST_F(WindowTest, CreateWindowDeliversWmCreateBeforeItReturnsAfterTheEarlyMessages) {
    HWND seen_in_create;
    void* create_param = nullptr;
    int marker = 7;
    record.handler = [&](HWND window, UINT message, WPARAM,
                         LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            // The handle has to come from the message itself, because CreateWindow has not yet
            // returned when WM_CREATE arrives.
            seen_in_create = window;
            create_param = reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams;
        }
        // Leaving every message to DefWindowProc lets creation go on; an answer of -1 to WM_CREATE
        // would end it, as the next test shows.
        return std::nullopt;
    };
    const HWND window = CreateWindow("Test", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, HWND(),
                                     HMENU(), instance(), &marker);
    ASSERT_TRUE(window);
    EXPECT_EQ(seen_in_create, window);
    EXPECT_EQ(create_param, &marker);
    const std::vector<UINT> first = {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE};
    const std::vector<UINT> all = received(window);
    // The check stops the test when fewer than four messages came, since begin() + 4 would then
    // run past the end of the vector.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(std::vector<UINT>(all.begin(), all.begin() + 4), first);
}

// Two ways to fail: the procedure refuses in WM_CREATE, or the class was never registered. Both
// must give a null handle.
TEST_F(WindowTest, CreateFailsWhenWmCreateAnswersMinusOneAndForUnknownClasses) {
    record.handler = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    EXPECT_FALSE(create_window());
    EXPECT_FALSE(
        CreateWindow("NoSuchClass", "", 0, 0, 0, 10, 10, HWND(), HMENU(), instance(), nullptr));
    // A null handle alone would not show that the refused window is gone. The core's list must be
    // empty too, so that no half-created window stays behind.
    EXPECT_TRUE(core().windows().empty());
}

TEST_F(WindowTest, DestroyWindowSendsWmDestroyToTheParentFirstThenChildrenAndOwnedWindowsGoFirst) {
    const HWND parent = create_window();
    // With WS_CHILD the third kind of relation is excluded: the parent argument makes this window
    // a child. Without that style, as in the next call, the same argument names the owner of a
    // top-level window.
    const HWND child = create_window(WS_CHILD | WS_VISIBLE, parent, HMENU(5), {0, 0, 50, 50});
    const HWND owned = create_window(WS_OVERLAPPEDWINDOW, parent);
    record.messages.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<HWND> destroyed;
    for (const MSG& msg : record.messages) {
        if (msg.message == WM_DESTROY)
            destroyed.push_back(msg.hwnd);
    }
    // Owned windows are destroyed before the parent gets its own WM_DESTROY, and children get
    // theirs after it. A parent's procedure can therefore still reach its children while it
    // handles WM_DESTROY, but not its owned windows.
    EXPECT_EQ(destroyed, (std::vector<HWND>{owned, parent, child}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
}

// Hiding the active window (the Boxes View's close box hides it) hands activation and the keys to
// its owner, as destroying it would.
// A parent without WS_CLIPCHILDREN draws over its children, so invalidating it invalidates the
// visible children in the area too (a status strip repaints with its main window), and theirs.
TEST_F(WindowTest, InvalidatingAWindowInvalidatesItsVisibleChildrenInTheAreaUnlessItClipsThem) {
    struct Case {
        const char* name;
        DWORD parent_style;
        std::optional<RECT> area;  // none: the whole client area
        // The update rectangle expected for each window, in that window's own client coordinates;
        // none means that nothing in it needs painting.
        std::optional<RECT> strip, inner, corner, hidden;
    };
    // The areas are in the parent's coordinates, so each expectation is cut to the child and moved
    // by its origin. The inner child starts at (3, 3), so {0, 0, 6, 6} becomes {0, 0, 3, 3} in it.
    // The corner child starts at (190, 190), so {190, 190, 205, 210} becomes {0, 0, 15, 20}. The
    // area from x = 50 to 60 lies right of the inner child, which ends at 13.
    const Case cases[] = {
        {"whole parent", 0, std::nullopt, RECT{0, 0, 100, 20}, RECT{0, 0, 10, 10},
         RECT{0, 0, 30, 30}, std::nullopt},
        {"a part over the strip", 0, RECT{50, 5, 60, 8}, RECT{50, 5, 60, 8}, std::nullopt,
         std::nullopt, std::nullopt},
        {"a part over the inner child", 0, RECT{0, 0, 6, 6}, RECT{0, 0, 6, 6}, RECT{0, 0, 3, 3},
         std::nullopt, std::nullopt},
        {"a part over the corner child's edge", 0, RECT{190, 190, 205, 210}, std::nullopt,
         std::nullopt, RECT{0, 0, 15, 20}, std::nullopt},
        {"a parent that clips its children", WS_CLIPCHILDREN, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND parent = create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE | c.parent_style);
        const DWORD child_style = WS_CHILD | WS_VISIBLE;
        const HWND strip = create_window(child_style, parent, HMENU(1), {0, 0, 100, 20});
        const HWND inner = create_window(child_style, strip, HMENU(2), {3, 3, 13, 13});
        const HWND corner = create_window(child_style, parent, HMENU(3), {190, 190, 220, 220});
        // Created without WS_VISIBLE, this child lies in the invalidated area in several cases but
        // must never get an update rectangle.
        const HWND hidden = create_window(WS_CHILD, parent, HMENU(4), {0, 0, 50, 50});
        // Clears whatever creation left to paint, so that the rectangles read below come from the
        // one InvalidateRect call.
        for (const HWND window : {parent, strip, inner, corner, hidden})
            ValidateRect(window, nullptr);
        InvalidateRect(parent, c.area ? &*c.area : nullptr, TRUE);
        // GetUpdateRect answers FALSE when there is nothing to paint, which becomes none here. Its
        // last argument is FALSE so that asking does not erase the background.
        const auto update_of = [](HWND window) -> std::optional<RECT> {
            RECT update;
            if (!GetUpdateRect(window, &update, FALSE))
                return std::nullopt;
            return update;
        };
        EXPECT_TRUE(update_of(parent));
        const std::pair<HWND, std::optional<RECT>> expected[] = {
            {strip, c.strip}, {inner, c.inner}, {corner, c.corner}, {hidden, c.hidden}};
        for (const auto& [window, area] : expected) {
            SCOPED_TRACE(GetDlgCtrlID(window));
            const std::optional<RECT> update = update_of(window);
            // Must stop the test on a mismatch, because the lines below read the update rectangle
            // whenever one is expected.
            ASSERT_EQ(update.has_value(), area.has_value());
            if (area) {
                EXPECT_EQ(update->left, area->left);
                EXPECT_EQ(update->top, area->top);
                EXPECT_EQ(update->right, area->right);
                EXPECT_EQ(update->bottom, area->bottom);
            }
        }
        // A child's own invalidation stays its own.
        ValidateRect(parent, nullptr);
        InvalidateRect(strip, nullptr, TRUE);
        EXPECT_FALSE(update_of(parent));
        // Takes the children with it, so the next case starts with new windows only.
        DestroyWindow(parent);
    }
}

// The visible owned window takes activation and focus when it is created, and hiding it must pass
// both to the owner. The second half hides the owner while another owned window is active, so the
// focus must stay where it is.
TEST_F(WindowTest, HidingTheActiveWindowActivatesItsOwner) {
    const HWND owner = create_window();
    const HWND owned = create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, owner);
    ASSERT_EQ(GetActiveWindow(), owned);
    ASSERT_EQ(GetFocus(), owned);
    ShowWindow(owned, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    const HWND other = create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, owner);
    ShowWindow(owner, SW_HIDE);
    EXPECT_EQ(GetFocus(), other) << "hiding a window that is not active changes nothing";
}

// The close request runs through the default handling at each stage: WM_SYSCOMMAND leads to
// WM_CLOSE, and WM_CLOSE to DestroyWindow. The expected list holds WM_DESTROY once, so the nested
// call must not start a second destruction.
TEST_F(WindowTest, TheSystemCloseDestroysThroughWmCloseAndADestroyInsideWmDestroyIsIgnored) {
    const HWND window = create_window();
    record.handler = [](HWND w, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY) {
            EXPECT_FALSE(DestroyWindow(w));
        }
        return std::nullopt;
    };
    backend.request_close(window);
    // The request takes effect through the message loop, so pending messages are dispatched before
    // the window is checked.
    platform::dispatch_pending_messages();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(received(window, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

// A handle travels in the low word of lParam (WM_COMMAND, WM_CTLCOLOR): every value a handle
// can hold comes back whole.
static_assert(std::same_as<decltype(HWND().value()), WORD>);
static_assert(HWND(LOWORD(MAKELPARAM(HWND(0xFFFF).value(), 1234))) == HWND(0xFFFF));

TEST_F(WindowTest, ExtraBytesHoldAPointerAndStyleReadsBack) {
    const HWND window = create_window();
    int object = 0;
    // The address goes through LONG_PTR, which is as wide as a pointer; a 32-bit type would cut it
    // on a 64-bit build.
    SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLong(window, 0)), &object);
    // Masked, because the style may hold further bits, such as the visible one.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
              WS_OVERLAPPEDWINDOW);
}

// The tests below depend on these ids and states: item 4 starts enabled and unchecked, item 5
// starts grayed.
constexpr MenuItemTemplate run_items[] = {
    {"&Go", 4}, {nullptr, 0, MF_SEPARATOR}, {"&Stop", 5, MF_GRAYED}};
constexpr MenuItemTemplate menu_bar[] = {{"&Run", 0, MF_POPUP, run_items}};
constexpr MenuTemplate menus[] = {{1, menu_bar}};
constexpr COLORREF icon_pixels[] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4)};
constexpr IconTemplate icons[] = {{1001, 2, 2, icon_pixels}};

// Puts the tables in place in the constructor, which runs before the test body, so that LoadMenu
// and LoadIcon find them there.
class MenuWindowTest : public HeadlessTest {
  protected:
    MenuWindowTest() {
        resources.menus = menus;
        resources.icons = icons;
    }
};

TEST_F(MenuWindowTest, TheClassIconComesFromTheResourceTable) {
    const HWND window = create_window();
    const HICON icon = LoadIcon(instance(), MAKEINTRESOURCE(1001));
    ASSERT_TRUE(icon);
    SetClassWord(window, GCW_HICON, icon.value());
    EXPECT_EQ(core().window(window)->icon, icon);
    const platform::Core::IconImage image = core().icon_image(icon);
    // Guards the index 3 below: a 2 by 2 icon has four pixels, and the last is the bottom right
    // one.
    ASSERT_EQ(image.pixels.size(), 4u);
    EXPECT_EQ(image.pixels[3], RGB(4, 4, 4));
    // Id 1 exists, but as a menu; an icon lookup must not find it.
    EXPECT_FALSE(LoadIcon(instance(), MAKEINTRESOURCE(1)));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(core().icon_image(icon).pixels.empty());
}

TEST_F(MenuWindowTest, TheMenuBarAndTheCaptionTakeClientAreaAndGiveItBack) {
    const HWND window = create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND(),
                                      LoadMenu(instance(), MAKEINTRESOURCE(1)));
    RECT with_menu, without_menu, without_caption, outer_before, outer_after;
    GetClientRect(window, &with_menu);
    GetWindowRect(window, &outer_before);
    const HMENU menu = GetMenu(window);
    SetMenu(window, HMENU());
    // Once detached, the menu is no longer destroyed along with the window, so the test destroys
    // it itself.
    DestroyMenu(menu);
    GetClientRect(window, &without_menu);
    EXPECT_EQ(without_menu.bottom - with_menu.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(without_menu.right, with_menu.right);

    const LONG_PTR style = GetWindowLong(window, GWL_STYLE);
    // The mask clears the bits 0x004B0000 of the style and keeps the others; the caption goes with
    // them, as the height check below confirms.
    SetWindowLong(window, GWL_STYLE, style & 0xFFB4FFFF);
    GetClientRect(window, &without_caption);
    EXPECT_EQ(without_caption.bottom, without_menu.bottom)
        << "the frame changes only on SWP_FRAMECHANGED";
    // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE. The call only
    // has the frame worked out again from the new style, so the client area grows inside an
    // unchanged outer rectangle.
    SetWindowPos(window, HWND(), 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    GetClientRect(window, &without_caption);
    GetWindowRect(window, &outer_after);
    EXPECT_EQ(without_caption.bottom - without_menu.bottom, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(outer_after.left, outer_before.left);
    EXPECT_EQ(outer_after.bottom, outer_before.bottom);
    const std::vector<UINT> sizes = received(window, {WM_SIZE});
    // At least one each for the creation, the removed menu and the removed caption.
    EXPECT_GE(sizes.size(), 3u) << "WM_SIZE follows each change of the client size";
}

TEST_F(WindowTest, DefaultPositionAndPlacementOfAMaximizedWindow) {
    const HWND window = CreateWindow("Test", "t", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 0x8000, 0,
                                     HWND(), HMENU(), instance(), nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_GT(rect.right - rect.left, 100);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    WINDOWPLACEMENT placement;
    placement.length = 22;
    GetWindowPlacement(window, &placement);
    EXPECT_EQ(placement.showCmd, SW_SHOWMAXIMIZED);
    // The rectangle still holds the size from before maximizing, which the placement must
    // remember; only afterwards is it reused for the maximized window.
    EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left,
              rect.right - rect.left);
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
}

// A size read from a settings file may be anything up to 32767; an overlapped or sizable window
// is never made larger than the screen with its sizing frame, so its surface stays reasonable.
TEST_F(WindowTest, SizableAndOverlappedWindowsAreNoLargerThanTheScreenWithItsFrame) {
    const int widest = 1024 + 2 * GetSystemMetrics(SM_CXFRAME);
    const int highest = 768 + 2 * GetSystemMetrics(SM_CYFRAME);
    for (const DWORD style : {WS_OVERLAPPEDWINDOW, WS_POPUP | WS_THICKFRAME | WS_SYSMENU}) {
        SCOPED_TRACE(style);
        // Asks for 5000 by 4000 pixels, far beyond the limit in both directions.
        const HWND window = create_window(style, HWND(), HMENU(), {-10, -20, 4990, 3980});
        RECT rect;
        GetWindowRect(window, &rect);
        // Only the size is limited; a position off the screen is kept.
        EXPECT_EQ(rect.left, -10);
        EXPECT_EQ(rect.right - rect.left, widest);
        EXPECT_EQ(rect.bottom - rect.top, highest);
        // Each dimension is limited by itself: the width of 6000 is cut, while the height of 200
        // fits and stays.
        SetWindowPos(window, HWND(), 0, 0, 6000, 200, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.right - rect.left, widest);
        EXPECT_EQ(rect.bottom - rect.top, 200);
        EXPECT_LE(backend.surface(window).width(), widest);
    }
}

TEST_F(WindowTest, AUserResizeSendsWmSizeAndAMaximizeKeepsTheRestoredRectangle) {
    const HWND window = create_window();
    record.messages.clear();
    backend.resize_client(window, 640, 480);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    ASSERT_EQ(received(window, {WM_SIZE}).size(), 1u);
    // Requires WM_SIZE to be the last message of the resize. Its lParam holds the client width in
    // the low word and the height in the high word: 480 * 65536 + 640 = 31457920.
    EXPECT_EQ(record.messages.back().lParam, MAKELPARAM(640, 480));
    EXPECT_EQ(backend.surface(window).width(), 640);
    RECT normal;
    // Taken after the resize and before the maximize, so this is the rectangle that the placement
    // must give back.
    GetWindowRect(window, &normal);
    backend.maximize(window);
    WINDOWPLACEMENT placement;
    GetWindowPlacement(window, &placement);
    EXPECT_EQ(placement.showCmd, SW_SHOWMAXIMIZED);
    EXPECT_EQ(placement.rcNormalPosition.right, normal.right);
    EXPECT_EQ(placement.rcNormalPosition.bottom, normal.bottom);
}

TEST_F(WindowTest, ClassWordsAreSharedByEveryWindowOfTheClass) {
    const HWND first = create_window();
    const HWND second = create_window();
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // SetClassWord returns the value it replaces, here the white brush with which the recording
    // class was registered.
    const WORD old = SetClassWord(first, GCW_HBRBACKGROUND, brush.value());
    EXPECT_EQ(old, GetStockObject(WHITE_BRUSH).value());
    // The brush was set through the first window and is read through the second, so the value must
    // belong to the class.
    EXPECT_EQ(GetClassWord(second, GCW_HBRBACKGROUND), brush.value());
    EXPECT_EQ(core().window(second)->background, RGB(1, 2, 3));
}

TEST_F(WindowTest, ScreenToClientAndCursorPosition) {
    const HWND window = create_window();
    backend.set_cursor_position({100, 200});
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    // The client rectangle is in screen coordinates, so the conversion subtracts its corner: with
    // a corner at (4, 42), the point (100, 200) would become (96, 158).
    const RECT client = core().window(window)->client_rect;
    EXPECT_EQ(point.x, 100 - client.left);
    EXPECT_EQ(point.y, 200 - client.top);
}

// Item 5 is chosen twice, first while grayed and then after being enabled. Only the second choice
// may leave a message.
TEST_F(MenuWindowTest, MenuItemsPostWmCommandOnlyWhileEnabled) {
    const HWND window = create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND(),
                                      LoadMenu(instance(), MAKEINTRESOURCE(1)));
    const HMENU menu = GetMenu(window);
    backend.choose_menu_item(window, 5);  // grayed in the table
    // EnableMenuItem returns the state before the change, which also shows that the table's grayed
    // flag was loaded. For an unknown id it returns -1, as checked further down.
    EXPECT_EQ(EnableMenuItem(menu, 5, MF_BYCOMMAND | MF_ENABLED), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(menu, 4, MF_BYCOMMAND | MF_CHECKED), 0u);
    EXPECT_EQ(GetMenuState(menu, 4, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    backend.choose_menu_item(window, 5);
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND), -1);
    // Read without dispatching, since the command is posted and still waits in the queue. Exactly
    // one entry means that the grayed choice posted nothing.
    const std::vector<MSG> queued = core().queued_messages();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].message, WM_COMMAND);
    EXPECT_EQ(queued[0].wParam, 5);
    // Zero marks a command from a menu; a control would put its handle in the low word.
    EXPECT_EQ(queued[0].lParam, 0);
}

}  // namespace
}  // namespace platform_test
