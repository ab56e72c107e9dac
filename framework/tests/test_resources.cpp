/*
 * Builds the menu, dialog templates and icon of the framework's tests as compile-time data. Item
 * arrays feed the menu and dialog templates, these feed one array for each kind of resource, and
 * test_resources() hands out the whole as a single table. Each array is defined before the row
 * that names it, so a new template needs its items placed above it.
 */
#include "test_resources.h"

#include "platform/windows_api.h"

namespace morvel::testing_support {
namespace {

// The frame tests rely on these starting states: in a freshly loaded menu, item 4 is enabled and
// item 5 is greyed.
constexpr MenuItemTemplate run_items[] = {
    {"&Go\tg", 4},
    {"&Stop\tg", 5, MF_GRAYED},
    {"&Hide\th", 8, MF_GRAYED},
};
constexpr MenuItemTemplate view_items[] = {
    {"&View BoxWindow", 9},
};
// A popup opens its submenu and sends no command, so both rows carry id 0; the usable command ids
// are 4, 5, 8 and 9.
constexpr MenuItemTemplate menu_bar[] = {
    {"&Run", 0, MF_POPUP, run_items},
    {"&Options", 0, MF_POPUP, view_items},
};
constexpr MenuTemplate menus[] = {{test_menu, menu_bar}};

constexpr DWORD dialog_style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Each row ends with x, y, width and height in dialog units: OK runs from 155 to 181, clear of
// Cancel at 188.
constexpr DialogItemTemplate controls_items[] = {
    {ControlClass::button, 1, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 155, 119, 26, 14},
    {ControlClass::button, 2, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 188, 119, 30, 14},
    {ControlClass::edit, 101, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 69, 19, 27, 12},
    {ControlClass::edit, 102, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 69, 38, 27, 12},
    {ControlClass::button, 104, "", BS_OWNERDRAW | WS_TABSTOP, 187, 20, 19, 14},
    {ControlClass::button, 105, "", BS_OWNERDRAW | WS_TABSTOP, 187, 41, 19, 14},
    {ControlClass::button, 108, "Edit", BS_PUSHBUTTON | WS_TABSTOP, 185, 61, 22, 15},
    {ControlClass::static_text, -1, "Frame", SS_LEFT, 20, 21, 48, 8},
};
constexpr DialogItemTemplate nested_items[] = {
    {ControlClass::button, 1, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 11, 85, 28, 14},
    {ControlClass::button, 2, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 44, 85, 34, 14},
    {ControlClass::edit, 101, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 172, 91, 23, 12},
};
// The default button has id 102 and not 1, so code that waits for IDOK gets nothing from it.
constexpr DialogItemTemplate go_items[] = {
    {ControlClass::button, 102, "&Go", BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 45, 35, 14},
    {ControlClass::edit, 101, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 142, 12, 30, 12},
    {ControlClass::button, 2, "&Exit", BS_PUSHBUTTON | WS_TABSTOP, 115, 45, 30, 14},
};
// Id 99, missing_dialog, must stay without a row.
constexpr DialogTemplate dialogs[] = {
    {controls_dialog, "Controls", dialog_style, 57, 45, 248, 152, "MS Sans Serif", 8,
     controls_items},
    {nested_dialog, "Nested", dialog_style, 132, 119, 207, 111, "MS Sans Serif", 8, nested_items},
    {go_dialog, "Go", dialog_style, 52, 54, 207, 74, "MS Sans Serif", 8, go_items},
};

constexpr COLORREF icon_pixels[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), 0};
constexpr IconTemplate icons[] = {{test_icon, 2, 2, icon_pixels}};

}  // namespace

// The static table is built on the first call and shared by every later one, so the reference
// stays valid between tests.
const ResourceTable& test_resources() {
    static const ResourceTable table{menus, dialogs, {}, icons};
    return table;
}

}  // namespace morvel::testing_support
