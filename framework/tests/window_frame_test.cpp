#include <gtest/gtest.h>

#include <string>

#include "framework/window.h"
#include "framework_fixture.h"

namespace morvel {
namespace {

using testing_support::FrameworkTest;

class FrameWindow : public Window {
  public:
    // create() passes these fields to the system, so they must be set before it runs. A fixed
    // place and size replace the CW_USEDEFAULT values of the base class.
    explicit FrameWindow(DWORD window_style) : Window(nullptr, "frame") {
        style = window_style;
        x = 10;
        y = 20;
        width = 400;
        height = 300;
    }
    // Without this the system window would outlive the object, and later messages would go through
    // the pointer bound to it into freed memory.
    ~FrameWindow() override {
        if (hwnd && IsWindow(hwnd)) {
            DestroyWindow(hwnd);
        }
    }
};

class WindowFrameTest : public FrameworkTest {
  protected:
    static RECT window_rect(HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    // A client rectangle starts at 0,0, so its bottom is the client height that the tests compare.
    static RECT client_rect(HWND window) {
        RECT rect{};
        GetClientRect(window, &rect);
        return rect;
    }
    static DWORD real_style(HWND window) {
        return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    }
    // MF_BYCOMMAND also searches the submenus, which is why an id such as 9 is found from the menu
    // bar.
    UINT item_state(HWND window, WORD id) {
        return GetMenuState(GetMenu(window), id, MF_BYCOMMAND);
    }
};

struct CaptionCase {
    const char* name;
    DWORD style;
};

// Test listings name a row by its name rather than by its bytes.
void PrintTo(const CaptionCase& row, std::ostream* out) { *out << row.name; }

class CaptionTest : public WindowFrameTest, public ::testing::WithParamInterface<CaptionCase> {};

// Goes through one hide and show cycle. The outer rectangle has to stay put while the client area
// takes over the height of the caption, and show_caption() has to bring back exactly the style
// read before.
TEST_P(CaptionTest, HidingKeepsBorderAndSizeAndShowingRestoresTheBoxes) {
    FrameWindow window(GetParam().style);
    window.create();
    ShowWindow(window.hwnd, SW_SHOWNORMAL);
    // Read from the system and not from the parameter, since showing the window has added
    // WS_VISIBLE to its style.
    const DWORD before = real_style(window.hwnd);
    const RECT outer = window_rect(window.hwnd);
    const int client_height = client_rect(window.hwnd).bottom;

    window.hide_caption();
    const DWORD hidden = real_style(window.hwnd);
    EXPECT_EQ(hidden & (WS_DLGFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(hidden & (WS_BORDER | WS_THICKFRAME), before & (WS_BORDER | WS_THICKFRAME));
    EXPECT_EQ(window.style, hidden);
    // Only boxes that were present are saved. For minimize_box_only that is WS_SYSMENU and
    // WS_MINIMIZEBOX, so showing the caption again adds no maximize box.
    EXPECT_EQ(window.saved_caption_style, before & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    const RECT outer_hidden = window_rect(window.hwnd);
    EXPECT_EQ(outer_hidden.left, outer.left);
    EXPECT_EQ(outer_hidden.top, outer.top);
    EXPECT_EQ(outer_hidden.right, outer.right);
    EXPECT_EQ(outer_hidden.bottom, outer.bottom);
    EXPECT_GT(client_rect(window.hwnd).bottom, client_height);
    EXPECT_TRUE(IsWindowVisible(window.hwnd));

    window.show_caption();
    EXPECT_EQ(real_style(window.hwnd), before);
    EXPECT_EQ(window.style, before);
    EXPECT_EQ(client_rect(window.hwnd).bottom, client_height);
}

// WS_CAPTION is WS_BORDER together with WS_DLGFRAME, and hiding clears just the second. The last
// row has no boxes, so it saves 0 and gets its caption back from WS_CAPTION alone.
const CaptionCase caption_cases[] = {
    {"overlapped_window", WS_OVERLAPPEDWINDOW},
    {"minimize_box_only", WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX},
    {"caption_without_boxes", WS_CAPTION | WS_BORDER},
};

INSTANTIATE_TEST_SUITE_P(Cases, CaptionTest, ::testing::ValuesIn(caption_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WindowFrameTest, AMenuRemovedAndBroughtBackIsFreshFromItsResource) {
    FrameWindow window(WS_OVERLAPPEDWINDOW);
    window.set_menu(testing_support::test_menu);  // before create: only recorded
    window.create();
    ShowWindow(window.hwnd, SW_SHOWNORMAL);
    ASSERT_TRUE(GetMenu(window.hwnd));
    const int client_height = client_rect(window.hwnd).bottom;

    // Each call turns an item away from its state in the resource, so a reused menu could not pass
    // for a fresh one at the end.
    window.check_menu_item(9, TRUE);
    window.enable_menu_item(5, TRUE);
    window.enable_menu_item(4, FALSE);
    EXPECT_EQ(item_state(window.hwnd, 9) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(item_state(window.hwnd, 5) & MF_GRAYED, 0u);
    EXPECT_EQ(item_state(window.hwnd, 4) & MF_GRAYED, MF_GRAYED);

    // The old menu is destroyed here and not kept, so the changes made to its items go with it.
    window.set_menu(no_menu);
    EXPECT_FALSE(GetMenu(window.hwnd));
    EXPECT_GT(client_rect(window.hwnd).bottom, client_height);
    window.check_menu_item(9, FALSE);  // no menu: nothing happens
    window.enable_menu_item(4, TRUE);

    window.set_menu(testing_support::test_menu);
    ASSERT_TRUE(GetMenu(window.hwnd));
    EXPECT_EQ(client_rect(window.hwnd).bottom, client_height);
    EXPECT_EQ(item_state(window.hwnd, 9) & MF_CHECKED, 0u);
    EXPECT_EQ(item_state(window.hwnd, 5) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(item_state(window.hwnd, 4) & MF_GRAYED, 0u);
}

TEST_F(WindowFrameTest, TheBackgroundColourIsSharedByEveryWindowOfTheClass) {
    FrameWindow main(WS_OVERLAPPEDWINDOW);
    FrameWindow status(WS_OVERLAPPEDWINDOW);
    main.create();
    status.create();
    // Set through one window and read through the other. The second colour also covers replacing a
    // brush that an earlier call installed.
    main.set_background_color(RGB(0, 0, 128));
    EXPECT_EQ(session.core().window(status.hwnd)->background, RGB(0, 0, 128));
    main.set_background_color(RGB(1, 2, 3));
    EXPECT_EQ(session.core().window(status.hwnd)->background, RGB(1, 2, 3));
}

TEST_F(WindowFrameTest, AnIconSetBeforeCreateIsTheClassIconOnceTheWindowExists) {
    FrameWindow main(WS_OVERLAPPEDWINDOW);
    main.set_icon(testing_support::test_icon);
    ASSERT_TRUE(main.icon);
    // With no system window yet, set_icon() can only load the icon; create() installs it in the
    // class.
    EXPECT_FALSE(main.hwnd);
    main.create();
    EXPECT_EQ(session.core().window(main.hwnd)->icon, main.icon);
    // This window never calls set_icon(), so the icon it reports can only come from the class.
    FrameWindow other(WS_OVERLAPPEDWINDOW);
    other.create();
    EXPECT_EQ(session.core().window(other.hwnd)->icon, main.icon);
}

}  // namespace
}  // namespace morvel
