// Where a window is: its window and client rectangles, moves and resizes, its placement
// (normal, minimized or maximized), and points between its client area and the screen.

#include <algorithm>

#include "platform/core/internal/core_state.h"
#include "platform/core/internal/rectangles.h"
#include "platform/win_user.h"

using namespace platform;

BOOL GetClientRect(HWND handle, RECT* rect) {
    WindowRecord* window = find_window(handle);
    if (!window || !rect)
        return FALSE;
    // The stored rectangle is in screen coordinates; callers get only its size, with the origin at
    // 0,0.
    const RECT& client = window->state.client_rect;
    *rect = {0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
    WindowRecord* window = find_window(handle);
    if (!window || !rect)
        return FALSE;
    *rect = window->state.window_rect;
    return TRUE;
}

BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return FALSE;
    RECT position = window->position;
    // The move keeps the size, and must come before the resize, which measures from the new
    // corner: (10,10,110,60) moved to 30,20 is (30,20,130,70), and a width of 200 then puts the
    // right edge at 230, if the bounds allow it.
    if (!(flags & SWP_NOMOVE))
        position = offset(position, x - position.left, y - position.top);
    if (!(flags & SWP_NOSIZE)) {
        const SIZE size =
            bounded_window_size(window->state.style, std::max(width, 0), std::max(height, 0));
        position.right = position.left + size.cx;
        position.bottom = position.top + size.cy;
    }
    // Compared before the new position is stored; afterwards the two would always be equal and
    // WM_MOVE would never be sent.
    const bool moved =
        position.left != window->position.left || position.top != window->position.top;
    window->position = position;
    // A minimized or maximized window keeps its old normal rectangle, the one GetWindowPlacement
    // reports for it.
    if (!is_child(*window) && window->state.show_state == ShowState::normal) {
        window->state.normal_rect = position;
    }
    update_screen_rects(handle);
    notify(handle, change_geometry | ((flags & SWP_FRAMECHANGED) ? change_style : 0u));
    client_size_changed(handle, SIZE_RESTORED);
    // From here on the handle is looked up again before each step, because a window procedure run
    // on the way may destroy the window. The record pointer taken at the top must not be used any
    // more.
    if (moved && find_window(handle)) {
        SendMessage(handle, WM_MOVE, 0, MAKELPARAM(position.left, position.top));
    }
    if ((flags & SWP_SHOWWINDOW) && find_window(handle))
        ShowWindow(handle, SW_SHOWNA);
    if ((flags & SWP_HIDEWINDOW) && find_window(handle))
        ShowWindow(handle, SW_HIDE);
    if ((flags & SWP_FRAMECHANGED) && find_window(handle))
        InvalidateRect(handle, nullptr, TRUE);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    const BOOL result = SetWindowPos(window, HWND(), x, y, width, height, SWP_NOZORDER);
    // InvalidateRect looks the handle up itself, so a window destroyed during the move is passed
    // over.
    if (result && repaint)
        InvalidateRect(window, nullptr, TRUE);
    return result;
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement) {
    WindowRecord* window = find_window(handle);
    if (!window || !placement)
        return FALSE;
    // The flag is reported only while the window is minimized; in other states the remembered
    // maximized state stays hidden from the caller.
    placement->flags =
        window->state.show_state == ShowState::minimized && window->restore_to_maximized
            ? WPF_RESTORETOMAXIMIZED
            : 0;
    switch (window->state.show_state) {
        case ShowState::maximized:
            placement->showCmd = SW_SHOWMAXIMIZED;
            break;
        case ShowState::minimized:
            placement->showCmd = SW_SHOWMINIMIZED;
            break;
        default:
            placement->showCmd = SW_SHOWNORMAL;
            break;
    }
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    // SetWindowPos keeps the normal rectangle up to date only for windows that are not children,
    // so a child reports its current position.
    placement->rcNormalPosition = is_child(*window) ? window->position : window->state.normal_rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement) {
    WindowRecord* window = find_window(handle);
    if (!window || !placement)
        return FALSE;
    // The normal rectangle is stored in every state, but the current position follows only in the
    // normal state; otherwise a minimized or maximized window would be moved at once.
    window->state.normal_rect = placement->rcNormalPosition;
    if (window->state.show_state == ShowState::normal)
        window->position = placement->rcNormalPosition;
    update_screen_rects(handle);
    client_size_changed(handle, SIZE_RESTORED);
    // The show command comes last, when the new rectangle is already in place, and only if the
    // window still exists.
    if (find_window(handle))
        ShowWindow(handle, placement->showCmd);
    return TRUE;
}

void ScreenToClient(HWND handle, POINT* point) {
    WindowRecord* window = find_window(handle);
    if (!window || !point)
        return;
    // The client rectangle is in screen coordinates, so taking off its corner is enough: with the
    // corner at 100,50 the screen point 130,70 becomes 30,20. For an unknown window the point
    // stays as it was.
    point->x -= window->state.client_rect.left;
    point->y -= window->state.client_rect.top;
}

void ClientToScreen(HWND handle, POINT* point) {
    WindowRecord* window = find_window(handle);
    if (!window || !point)
        return;
    // The exact reverse of ScreenToClient, with the same corner added back.
    point->x += window->state.client_rect.left;
    point->y += window->state.client_rect.top;
}
