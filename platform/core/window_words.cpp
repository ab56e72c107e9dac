// The words kept for a window and its class: extra bytes, styles, the window procedure and
// instance, and the class's brush, icon, cursor and style.

#include <cstddef>

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

using namespace platform;

// Zero and positive indexes read the window's extra slots, negative ones select a named word. An
// unknown handle, an unknown index and a stored zero all give 0, so the result alone cannot tell
// them apart.
LONG_PTR GetWindowLong(HWND handle, int index) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return 0;
    if (index >= 0) {
        // The index is a byte offset and a slot covers four bytes: 0 to 3 reach slot 0, 4 reaches
        // slot 1. A slot past the end reads as 0.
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
        // Taken from the session, not the window, so it is the same for all windows.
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
    // Read before anything is stored, since this is the return value. It is also returned when
    // nothing is stored, as for a slot past the end or an index the switch below does not handle.
    const LONG_PTR previous = GetWindowLong(handle, index);
    if (index >= 0) {
        const std::size_t slot = static_cast<std::size_t>(index / 4);
        if (slot < window->extra.size())
            window->extra[slot] = value;
        return previous;
    }
    switch (index) {
        case GWL_STYLE: {
            const DWORD style = static_cast<DWORD>(value);
            window->state.style = style;
            // Visibility and enabling are kept beside the style bits, so they are derived again
            // here; otherwise they would disagree with the new style. A style with WS_VISIBLE and
            // without WS_DISABLED gives visible and enabled.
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
        default:
            break;
    }
    return previous;
}

WORD GetClassWord(HWND handle, int index) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return 0;
    // The values belong to the class, so two windows of one class read the same words.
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
            // Leaves before the loop, so an unknown index changes no class and notifies no window.
            return 0;
    }
    CoreState& s = state();
    // Each window keeps its own copy of the class's brush colour and icon, so a change is copied
    // into all windows with the same class index, the one named by the handle included. A new
    // cursor or style takes this path too and sends the same notification.
    for (WORD other : s.windows.handles()) {
        WindowRecord* member = s.windows.find(other);
        if (member->class_index != class_index)
            continue;
        bool hollow = false;
        member->state.background = brush_color(window_class.background, &hollow);
        // A class with no brush or with a hollow one leaves its windows without a background,
        // whatever colour was stored above.
        member->state.has_background = window_class.background && !hollow;
        member->state.icon = window_class.icon;
        notify(HWND(other), change_class);
    }
    return previous;
}
