#pragma once
// The program's resources as C++ tables: menus, dialog templates, bitmaps and icons.
//
// A program hands one ResourceTable to platform::run_program (or a Session); the instance handle
// given to its entry point finds them. Resources are found by number; a name "#n" means number n.
//
//   constexpr MenuItemTemplate file_menu[] = {{"&Open", 104}, {nullptr, 0, MF_SEPARATOR},
//                                             {"E&xit", 12}};
//   constexpr MenuItemTemplate menu_bar[] = {{"&File", 0, MF_POPUP, file_menu}};
//   constexpr MenuTemplate menus[] = {{1, menu_bar}};

#include <span>

#include "platform/win_types.h"

struct MenuItemTemplate {
    const char* text = nullptr;  // with '&' before the mnemonic and '\t' before the key text
    WORD id = 0;
    UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
    std::span<const MenuItemTemplate> popup = {};
};

struct MenuTemplate {
    WORD id = 0;
    std::span<const MenuItemTemplate> items;
};

enum class ControlClass { button, edit, static_text, list_box, combo_box };

// One control; positions are dialog units. WS_CHILD and WS_VISIBLE are always added to the style.
struct DialogItemTemplate {
    ControlClass control_class = ControlClass::static_text;
    int id = -1;  // -1 for a control that is never addressed
    const char* text = "";
    DWORD style = 0;  // BS_*, ES_*, SS_*, plus WS_TABSTOP, WS_GROUP, WS_DISABLED, WS_BORDER
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
};

// A dialog; position (relative to the owner's client area) and size are dialog units.
struct DialogTemplate {
    WORD id = 0;
    const char* caption = "";
    DWORD style = 0;  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, ...
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    const char* font_name = "MS Sans Serif";
    WORD font_size = 8;
    std::span<const DialogItemTemplate> items;
};

// Pixels row after row from the top, each a COLORREF.
struct BitmapTemplate {
    WORD id = 0;
    int width = 0;
    int height = 0;
    std::span<const COLORREF> pixels;
};

struct IconTemplate {
    WORD id = 0;
    int width = 0;
    int height = 0;
    std::span<const COLORREF> pixels;
};

struct ResourceTable {
    std::span<const MenuTemplate> menus = {};
    std::span<const DialogTemplate> dialogs = {};
    std::span<const BitmapTemplate> bitmaps = {};
    std::span<const IconTemplate> icons = {};
};
