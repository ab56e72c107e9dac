// Window properties: extra bytes and styles, class words, rectangles and positions, text,
// placement, enabling, focus, capture, the cursor and the system metrics.

#include <algorithm>

#include "platform/core/internal/core_state.h"
#include "platform/core/internal/rectangles.h"
#include "platform/win_user.h"

using namespace platform;

// Reads and changes the properties of existing windows, mostly by looking up the record, editing
// its state and telling the backend through notify. Geometry calls store a position first and then
// let update_screen_rects and client_size_changed derive the rest. Focus, capture and the active
// window are single values in the core state, not per-window flags. Messages run window procedures
// that may destroy the window, so the longer functions look the handle up again after sending one.
LONG_PTR GetWindowLong(HWND handle, int index) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return 0;
    if (index >= 0) {
        // Offsets are in bytes and slots hold four, so index 4 reads slot 1 and indices 0 to 3 all
        // read slot 0. An offset past the end reads as 0.
        const std::size_t slot = static_cast<std::size_t>(index / 4);
        return slot < window->extra.size() ? window->extra[slot] : 0;
    }
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG_PTR>(window->state.style);
        case GWL_EXSTYLE:
            return 0;
        case GWW_ID:
            return window->state.control.id;
        case GWW_HINSTANCE:
            return state().instance.value();
        case GWW_HWNDPARENT:
            return GetParent(handle).value();
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->procedure);
        default:
            return 0;
    }
}

LONG_PTR SetWindowLong(HWND handle, int index, LONG_PTR value) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return 0;
    // Read through GetWindowLong before anything changes, so both functions agree on what each
    // index means.
    const LONG_PTR previous = GetWindowLong(handle, index);
    if (index >= 0) {
        const std::size_t slot = static_cast<std::size_t>(index / 4);
        // An offset beyond the slots reserved by the class is ignored, and the result is then 0.
        if (slot < window->extra.size())
            window->extra[slot] = value;
        return previous;
    }
    switch (index) {
        case GWL_STYLE: {
            const DWORD style = static_cast<DWORD>(value);
            window->state.style = style;
            // Visibility and enabling are held both as style bits and as flags. Replacing the
            // style has to refresh the flags, or IsWindowVisible and IsWindowEnabled would
            // disagree with it.
            window->state.visible = (style & WS_VISIBLE) != 0;
            window->state.enabled = (style & WS_DISABLED) == 0;
            notify(handle, change_style | change_visibility | change_enabled);
            break;
        }
        case GWW_ID:
            window->state.control.id = static_cast<int>(value);
            break;
        case GWL_WNDPROC:
            window->procedure = reinterpret_cast<WNDPROC>(value);
            break;
        // An index that can be read but not set, such as GWW_HINSTANCE, still returns its current
        // value.
        default:
            break;
    }
    return previous;
}

WORD GetClassWord(HWND handle, int index) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return 0;
    const WindowClass& window_class = class_of(*window);
    switch (index) {
        case GCW_HBRBACKGROUND:
            return window_class.background.value();
        case GCW_HICON:
            return window_class.icon.value();
        case GCW_HCURSOR:
            return window_class.cursor.value();
        case GCW_STYLE:
            return window_class.style;
        default:
            return 0;
    }
}

WORD SetClassWord(HWND handle, int index, WORD value) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return 0;
    const WORD previous = GetClassWord(handle, index);
    // This is the shared class entry, so the change reaches windows created later as well as those
    // that exist now.
    WindowClass& window_class = class_of(*window);
    const std::size_t class_index = window->class_index;
    switch (index) {
        case GCW_HBRBACKGROUND:
            window_class.background = HBRUSH(value);
            break;
        case GCW_HICON:
            window_class.icon = HICON(value);
            break;
        case GCW_HCURSOR:
            window_class.cursor = HCURSOR(value);
            break;
        case GCW_STYLE:
            window_class.style = value;
            break;
        default:
            // Leaves before the loop, so an unknown index causes no notifications.
            return 0;
    }
    CoreState& s = state();
    // Windows carry their own copies of the class background and icon, made at creation. Each
    // window of the class needs them refreshed here, or it would go on showing the old ones.
    for (WORD other : s.windows.handles()) {
        WindowRecord* member = s.windows.find(other);
        if (member->class_index != class_index)
            continue;
        bool hollow = false;
        member->state.background = brush_color(window_class.background, &hollow);
        // A missing brush and a hollow one both count as having no background.
        member->state.has_background = window_class.background && !hollow;
        member->state.icon = window_class.icon;
        notify(HWND(other), change_class);
    }
    return previous;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    WindowRecord* window = find_window(handle);
    if (!window || !rect)
        return FALSE;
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

// Works on a copy of the position and stores it once both flags are dealt with. The second window
// argument is unnamed and has no effect, so the stacking order is not changed here.
BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return FALSE;
    RECT position = window->position;
    // Moving keeps the size: from 10, 10, 110, 60 to the point 30, 40 gives 30, 40, 130, 90.
    if (!(flags & SWP_NOMOVE))
        position = offset(position, x - position.left, y - position.top);
    if (!(flags & SWP_NOSIZE)) {
        const SIZE size =
            bounded_window_size(window->state.style, std::max(width, 0), std::max(height, 0));
        // Uses the left and top edges as already moved, so the resize must come after the move.
        position.right = position.left + size.cx;
        position.bottom = position.top + size.cy;
    }
    // Compared before the stored position is overwritten; afterwards the two would be equal.
    const bool moved =
        position.left != window->position.left || position.top != window->position.top;
    window->position = position;
    // Only a top-level window in the normal state updates its restored rectangle. A maximized one
    // keeps the rectangle it will go back to.
    if (!is_child(*window) && window->state.show_state == ShowState::normal) {
        window->state.normal_rect = position;
    }
    update_screen_rects(handle);
    notify(handle, change_geometry | ((flags & SWP_FRAMECHANGED) ? change_style : 0u));
    client_size_changed(handle, SIZE_RESTORED);
    // WM_SIZE may have destroyed the window, so from here on each step asks for the handle again
    // and the earlier record pointer is not used.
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
    if (result && repaint)
        InvalidateRect(window, nullptr, TRUE);
    return result;
}

void SetWindowText(HWND window, LPCSTR text) {
    // A null text is sent as an empty string, so the procedure receives a valid pointer.
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND window, LPSTR buffer, int max_count) {
    if (!buffer || max_count <= 0)
        return 0;
    // The buffer is terminated before the message goes out, so it holds an empty string even if
    // the procedure writes nothing.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(window, WM_GETTEXT,
                                        static_cast<WPARAM>(std::min(max_count, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement) {
    WindowRecord* window = find_window(handle);
    if (!window || !placement)
        return FALSE;
    // The flag is set only while minimized, when it tells whether SW_RESTORE would lead back to
    // the maximized state.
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
    // SetWindowPos does not maintain normal_rect for child windows, so their current position is
    // reported instead.
    placement->rcNormalPosition = is_child(*window) ? window->position : window->state.normal_rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement) {
    WindowRecord* window = find_window(handle);
    if (!window || !placement)
        return FALSE;
    window->state.normal_rect = placement->rcNormalPosition;
    // In the normal state the position must follow at once: if the command below maximizes the
    // window, ShowWindow saves the position into normal_rect and would otherwise overwrite the new
    // rectangle with the old one. In other states the position waits for ShowWindow to restore it.
    if (window->state.show_state == ShowState::normal)
        window->position = placement->rcNormalPosition;
    update_screen_rects(handle);
    client_size_changed(handle, SIZE_RESTORED);
    if (find_window(handle))
        ShowWindow(handle, placement->showCmd);
    return TRUE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return FALSE;
    // The result describes the state before the call: TRUE means the window was disabled. It is
    // not a sign of success.
    const BOOL was_disabled = window->state.enabled ? FALSE : TRUE;
    const bool enabled = enable != FALSE;
    // Asking for the state the window already has sends no message and no notification.
    if (window->state.enabled == enabled)
        return was_disabled;
    window->state.enabled = enabled;
    if (enabled) {
        window->state.style &= ~WS_DISABLED;
    } else {
        window->state.style |= WS_DISABLED;
    }
    CoreState& s = state();
    // Disabling a window also takes the mouse capture from the windows inside it.
    if (!enabled && is_descendant(s.capture, handle))
        s.capture = HWND();
    SendMessage(handle, WM_ENABLE, enabled ? TRUE : FALSE, 0);
    if (!find_window(handle))
        return was_disabled;
    notify(handle, change_enabled);
    // Focus inside a disabled child moves up to its top-level window. A disabled top-level window
    // keeps the focus where it is.
    if (!enabled && is_child(*find_window(handle)) && is_descendant(s.focus, handle)) {
        SetFocus(top_level_of(handle));
    }
    return was_disabled;
}

// The old window hears WM_KILLFOCUS while GetFocus still names it, and the new one hears
// WM_SETFOCUS once it is both focused and active. A null handle clears the focus; an invalid one
// changes nothing.
HWND SetFocus(HWND handle) {
    CoreState& s = state();
    const HWND previous = s.focus;
    if (handle && !find_window(handle))
        return previous;
    if (handle == previous)
        return previous;
    if (find_window(previous))
        SendMessage(previous, WM_KILLFOCUS, handle.value(), 0);
    s.focus = handle;
    if (find_window(handle)) {
        activate(handle);
        SendMessage(handle, WM_SETFOCUS, previous.value(), 0);
        notify(handle, change_focus);
    }
    // Either handler may have destroyed the old window, so it is looked up again before the
    // backend is told.
    if (find_window(previous))
        notify(previous, change_focus);
    return previous;
}

HWND GetFocus() {
    return state().focus;
}
HWND GetActiveWindow() {
    return state().active;
}

HWND SetCapture(HWND handle) {
    CoreState& s = state();
    const HWND previous = s.capture;
    // A null or invalid handle releases the capture. No message is sent to the window that loses
    // it.
    s.capture = find_window(handle) ? handle : HWND();
    return previous;
}

void ReleaseCapture() {
    state().capture = HWND();
}
HWND GetCapture() {
    return state().capture;
}

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    *point = state().backend.cursor_position();
    return TRUE;
}

void ScreenToClient(HWND handle, POINT* point) {
    WindowRecord* window = find_window(handle);
    if (!window || !point)
        return;
    // Client coordinates count from the client corner, so with that corner at 14, 34 the screen
    // point 20, 40 becomes 6, 6. ClientToScreen adds the same corner back.
    point->x -= window->state.client_rect.left;
    point->y -= window->state.client_rect.top;
}

void ClientToScreen(HWND handle, POINT* point) {
    WindowRecord* window = find_window(handle);
    if (!window || !point)
        return;
    point->x += window->state.client_rect.left;
    point->y += window->state.client_rect.top;
}

int GetSystemMetrics(int index) {
    const SystemMetrics& m = state().metrics;
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
            return m.screen_width;
        case SM_CYSCREEN:
            return m.screen_height;
        case SM_CYFULLSCREEN:
            // The height left for a client area below a caption on a full-screen window.
            return m.screen_height - m.caption_height;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 16;
        case SM_CYCAPTION:
            return m.caption_height;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return m.border_width;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return m.dialog_frame_width;
        case SM_CXICON:
        case SM_CYICON:
            return m.icon_size;
        case SM_CYMENU:
            return m.menu_height;
        case SM_CXMIN:
            return 100;
        case SM_CYMIN:
            // The least height leaves room for the caption and both frames: a 20-pixel caption
            // with 4-pixel frames gives 28.
            return m.caption_height + 2 * m.frame_width;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return m.frame_width;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return m.double_click_distance;
        default:
            return 0;
    }
}
