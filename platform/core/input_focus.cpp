// Which window takes input: enabling and disabling, the keyboard focus and the active window, the
// mouse capture and the cursor position.

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

using namespace platform;

// Changes the focus and capture handles and the enabled flag in the session's state, and tells the
// windows concerned by message. SendMessage runs window procedures before it returns, and they may
// destroy windows, so handles are looked up again afterwards.
BOOL EnableWindow(HWND handle, BOOL enable) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return FALSE;
    const BOOL was_disabled = window->state.enabled ? FALSE : TRUE;
    const bool enabled = enable != FALSE;
    if (window->state.enabled == enabled)
        return was_disabled;
    window->state.enabled = enabled;
    if (enabled) {
        window->state.style &= ~WS_DISABLED;
    } else {
        window->state.style |= WS_DISABLED;
    }
    CoreState& s = state();
    // A disabled window must not go on receiving the mouse through a capture held by itself or a
    // descendant.
    if (!enabled && is_descendant(s.capture, handle))
        s.capture = HWND();
    SendMessage(handle, WM_ENABLE, enabled ? TRUE : FALSE, 0);
    if (!find_window(handle))
        return was_disabled;
    notify(handle, change_enabled);
    // Disabling a child passes the focus to its top-level window; a disabled top-level window
    // keeps it.
    if (!enabled && is_child(*find_window(handle)) && is_descendant(s.focus, handle)) {
        SetFocus(top_level_of(handle));
    }
    return was_disabled;
}

HWND SetFocus(HWND handle) {
    CoreState& s = state();
    const HWND previous = s.focus;
    if (handle && !find_window(handle))
        return previous;
    if (handle == previous)
        return previous;
    // Sent before the focus changes, so GetFocus still names the old window during WM_KILLFOCUS.
    if (find_window(previous))
        SendMessage(previous, WM_KILLFOCUS, handle.value(), 0);
    s.focus = handle;
    if (find_window(handle)) {
        activate(handle);
        SendMessage(handle, WM_SETFOCUS, previous.value(), 0);
        notify(handle, change_focus);
    }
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
    // An unknown handle ends the current capture instead of leaving it in place.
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
