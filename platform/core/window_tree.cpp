// The window tree: handles to records, parents, owners and children, and what a window inherits
// from the windows above it (visibility, input).

#include <stdexcept>

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

namespace platform {

// Resolves handles to records and answers questions by walking up the parent links. A walk ends at
// the first window without WS_CHILD, so owners are never taken for ancestors. Records belong to
// the window table, so a pointer from here must not be kept across anything that may destroy the
// window.
WindowRecord* find_window(HWND window) {
    return state().windows.find(window.value());
}

WindowRecord& window_or_throw(HWND window) {
    WindowRecord* found = find_window(window);
    if (!found)
        throw std::logic_error("invalid window handle");
    return *found;
}

bool is_child(const WindowRecord& window) {
    return (window.state.style & WS_CHILD) != 0;
}

HWND top_level_of(HWND handle) {
    WindowRecord* window = find_window(handle);
    // A child whose parent no longer resolves is returned as its own top; an unknown starting
    // handle gives a null handle.
    while (window && is_child(*window) && find_window(window->state.parent)) {
        handle = window->state.parent;
        window = find_window(handle);
    }
    return window ? handle : HWND();
}

// A window counts as its own descendant, which lets callers test a whole subtree with one call.
bool is_descendant(HWND handle, HWND ancestor) {
    for (WindowRecord* window = find_window(handle); window;
         window = find_window(window->state.parent)) {
        if (handle == ancestor)
            return true;
        if (!is_child(*window))
            return false;
        handle = window->state.parent;
    }
    return false;
}

// Every window up to the top level must be enabled, whereas IsWindowEnabled looks at one window's
// own flag. An unknown handle yields true.
bool accepts_input(HWND handle) {
    for (WindowRecord* window = find_window(handle); window;
         window = find_window(window->state.parent)) {
        if (!window->state.enabled)
            return false;
        if (!is_child(*window))
            return true;
    }
    return true;
}

}  // namespace platform

using namespace platform;

BOOL IsWindow(HWND window) {
    // has_core is asked first, so no lookup is made when there is no core.
    return has_core() && find_window(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
    for (WindowRecord* window = find_window(handle); window;
         window = find_window(window->state.parent)) {
        if (!window->state.visible)
            return FALSE;
        if (!is_child(*window))
            return TRUE;
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
    WindowRecord* window = find_window(handle);
    return window && window->state.enabled ? TRUE : FALSE;
}

HWND GetParent(HWND handle) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return HWND();
    // A top-level window reports its owner here, which may be null.
    return is_child(*window) ? window->state.parent : window->state.owner;
}
