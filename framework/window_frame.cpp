// The frame operations of Window: menu items, the menu, the caption, the class brush and icon.

#include "framework/framework_state.h"
#include "framework/window.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace morvel {
namespace {

// The caption goes together with its system menu and its minimize and maximize boxes.
constexpr DWORD caption_box_bits = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// What hide_caption clears: the dialog frame that makes the caption, and the boxes. The thin
// border and the sizing frame stay.
constexpr DWORD hidden_caption_bits = WS_DLGFRAME | caption_box_bits;
constexpr UINT frame_changed_in_place = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED;

}  // namespace

void Window::enable_menu_item(WORD id, BOOL enable) {
    EnableMenuItem(GetMenu(hwnd), id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void Window::check_menu_item(WORD id, BOOL check) {
    CheckMenuItem(GetMenu(hwnd), id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

void Window::set_menu(WORD resource_number) {
    menu_name = resource_number;
    if (hwnd) {
        replace_menu(LoadMenu(instance_handle, MAKEINTRESOURCE(resource_number)));
    }
}

void Window::set_menu(const char* resource_name) {
    if (resource_name == nullptr) {
        set_menu(no_menu);
        return;
    }
    menu_name = std::string(resource_name);
    if (hwnd) {
        replace_menu(LoadMenu(instance_handle, std::get<std::string>(menu_name).c_str()));
    }
}

void Window::set_menu(NoMenu) {
    menu_name = std::monostate{};
    if (hwnd) {
        replace_menu(HMENU{});
    }
}

void Window::replace_menu(HMENU menu) {
    const HMENU previous = GetMenu(hwnd);
    SetMenu(hwnd, menu);
    if (previous) {
        DestroyMenu(previous);
    }
}

void Window::hide_caption() {
    const auto current = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    saved_caption_style = current & caption_box_bits;
    style = current & ~hidden_caption_bits;
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowPos(hwnd, HWND{}, 0, 0, 0, 0, frame_changed_in_place);
    ShowWindow(hwnd, SW_SHOW);
}

void Window::show_caption() {
    style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) | saved_caption_style | WS_CAPTION;
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowPos(hwnd, HWND{}, 0, 0, 0, 0, frame_changed_in_place);
    ShowWindow(hwnd, SW_SHOW);
}

void Window::set_background_color(COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    const HBRUSH replaced{SetClassWord(hwnd, GCW_HBRBACKGROUND, brush.value())};
    DeleteObject(replaced);
}

void Window::set_icon(WORD resource_number) {
    icon = LoadIcon(instance_handle, MAKEINTRESOURCE(resource_number));
    if (hwnd) {
        install_class_icon();
    }
}

void Window::install_class_icon() {
    const HICON replaced{SetClassWord(hwnd, GCW_HICON, icon.value())};
    if (replaced && replaced != icon) {
        DestroyIcon(replaced);
    }
}

}  // namespace morvel
