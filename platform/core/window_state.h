#pragma once
// What the core knows about each window, menu and control, as backends and tests read it.
//
// The core owns this state; a backend presents it and never changes it except through the
// Core's report functions.

#include <string>
#include <vector>

#include "platform/win_types.h"

namespace platform {

enum class ShowState { hidden, normal, maximized, minimized };

enum class ControlKind {
    none,  // an ordinary window of a registered class
    dialog,
    push_button,
    default_push_button,
    check_box,
    radio_button,
    group_box,
    owner_drawn_button,
    edit,
    static_text,
    frame,  // black, grey or white frames and rectangles
    list_box,
    combo_box,
};

struct ControlState {
    ControlKind kind = ControlKind::none;
    int id = 0;
    UINT check = 0;           // buttons: BST_CHECKED or BST_UNCHECKED
    bool pressed = false;     // buttons: held down by the mouse
    int text_limit = 30000;   // edits: the most characters the user can type
    int selection_start = 0;  // edits: selected characters, start <= end
    int selection_end = 0;
    bool caret_at_start = false;         // edits: the caret is at selection_start
    bool multiline = false;              // edits
    bool want_return = false;            // multi-line edits: Enter makes a new line
    COLORREF text_color = RGB(0, 0, 0);  // from the last WM_CTLCOLOR answer
    COLORREF background_color = RGB(255, 255, 255);
};

struct WindowState {
    HWND handle;
    std::string class_name;
    std::string text;
    DWORD style = 0;
    HWND parent;       // the parent of a child window
    HWND owner;        // the owner of a top-level window
    RECT window_rect;  // screen coordinates
    RECT client_rect;  // screen coordinates
    ShowState show_state = ShowState::hidden;
    RECT normal_rect;  // the restored window rectangle
    bool visible = false;
    bool enabled = true;
    HMENU menu;
    HICON icon;                                // the class icon
    COLORREF background = RGB(255, 255, 255);  // the class brush's colour
    bool has_background = true;                // false for a class without a brush
    std::string font_name;                     // dialogs and their controls: the template font
    int font_size = 0;
    ControlState control;
};

struct MenuItemState {
    std::string text;
    WORD id = 0;
    UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
    HMENU popup;
};

struct MenuState {
    HMENU handle;
    std::vector<MenuItemState> items;
};

}  // namespace platform
