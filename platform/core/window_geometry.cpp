// Window geometry: the frame and client rectangles a style gives, their screen positions down the
// tree, and the surface and WM_SIZE that follow a change of the client size.

#include <algorithm>

#include "platform/core/internal/core_state.h"
#include "platform/core/internal/rectangles.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

// Turns a window's stored position into screen rectangles and carries a change of client size
// through to its surface and its procedure. Positions are relative to the parent's client area for
// child windows and to the screen for others, so rectangles are worked out from the parent
// downwards. Callers set the position, run update_screen_rects, then client_size_changed, which
// compares the new client size with the surface to decide whether anything follows.
SIZE bounded_window_size(DWORD style, int width, int height) {
    if (!(style & WS_THICKFRAME) && (style & (WS_POPUP | WS_CHILD)))
        return SIZE{width, height};
    const SystemMetrics& m = state().metrics;
    return SIZE{std::min(width, m.screen_width + 2 * m.frame_width),
                std::min(height, m.screen_height + 2 * m.frame_width)};
}

void update_client_rect(WindowRecord& window) {
    const SystemMetrics& m = state().metrics;
    const DWORD style = window.state.style;
    int inset = 0;
    if (style & WS_THICKFRAME) {
        inset = m.frame_width;
    } else if ((window.state.control.kind == ControlKind::dialog && (style & DS_MODALFRAME)) ||
               ((style & WS_DLGFRAME) && !(style & WS_BORDER))) {
        inset = m.dialog_frame_width;
    } else if (style & WS_BORDER) {
        inset = m.border_width;
    }
    int top = inset;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; testing for
    // a nonzero result would give a plain border a caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += m.caption_height;
    if (!is_child(window) && window.state.menu)
        top += m.menu_height;
    const RECT& outer = window.state.window_rect;
    RECT client{outer.left + inset, outer.top + top, outer.right - inset, outer.bottom - inset};
    // A window smaller than its frame gets an empty client area instead of a negative size.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    window.state.client_rect = client;
}

void update_screen_rects(HWND handle) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return;
    if (is_child(*window)) {
        const WindowRecord* parent = find_window(window->state.parent);
        const int dx = parent ? parent->state.client_rect.left : 0;
        const int dy = parent ? parent->state.client_rect.top : 0;
        window->state.window_rect = offset(window->position, dx, dy);
    } else {
        window->state.window_rect = window->position;
    }
    // The children's offsets come from this client rectangle, so it must be current before the
    // recursion.
    update_client_rect(*window);
    for (HWND child : window->children)
        update_screen_rects(child);
}

void resize_surface(WindowRecord& window) {
    const RECT& client = window.state.client_rect;
    window.surface.resize(client.right - client.left, client.bottom - client.top,
                          window.state.background);
    drawing_targets_changed(state());
}

void client_size_changed(HWND handle, WPARAM size_code) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return;
    const RECT& client = window->state.client_rect;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    for (HWND child : window->children)
        update_screen_rects(child);
    // The surface still has the old size here, which makes it the record of what was last
    // announced; a plain move ends at this return.
    if (width == window->surface.width() && height == window->surface.height())
        return;
    resize_surface(*window);
    InvalidateRect(handle, nullptr, TRUE);
    // Sent last, because the handler may destroy the window and leave the record pointer dangling.
    SendMessage(handle, WM_SIZE, size_code, MAKELPARAM(width, height));
}

}  // namespace platform
