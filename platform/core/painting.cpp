// Update regions and painting: invalidation, validation, BeginPaint and EndPaint. WM_PAINT is
// made by message retrieval when the queue is empty (message_queue.cpp).

#include "platform/core/internal/core_state.h"
#include "platform/core/internal/rectangles.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

using namespace platform;

namespace {

// AREA (client coordinates) joins the window's update region. A window without
// WS_CLIPCHILDREN draws over its children, so its visible children in that area are
// invalidated with it, theirs in turn by the same rule.
void invalidate(WindowRecord& window, RECT area, BOOL erase) {
    // Clipping to the surface comes first, so an area wholly outside the window leaves no update
    // and the recursion into its children stops here.
    area = intersect(area, RECT{0, 0, window.surface.width(), window.surface.height()});
    if (empty(area))
        return;
    // The update region is a single rectangle: (0,0,10,10) joined with (50,50,60,60) becomes
    // (0,0,60,60), and the space between is repainted too.
    if (window.has_update) {
        window.update = bounding(window.update, area);
    } else {
        window.update = area;
        window.has_update = true;
    }
    // The flag is only ever raised here, so a later call with erase FALSE does not cancel an erase
    // already asked for.
    if (erase)
        window.erase_pending = true;
    if (window.state.style & WS_CLIPCHILDREN)
        return;
    const RECT& client = window.state.client_rect;
    for (HWND handle : window.children) {
        WindowRecord* child = find_window(handle);
        if (!child || !child->state.visible)
            continue;
        // Both client rectangles are in screen coordinates, so their difference turns the parent's
        // client coordinates into the child's: with the parent at left 100 and the child at 130, x
        // 50 becomes 20.
        const RECT& child_client = child->state.client_rect;
        invalidate(*child,
                   offset(area, client.left - child_client.left, client.top - child_client.top),
                   erase);
    }
}

}  // namespace

void InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    // A null window means every window in the table, and each takes the rectangle in its own
    // client coordinates.
    if (!handle) {
        for (WORD other : state().windows.handles())
            InvalidateRect(HWND(other), rect, erase);
        return;
    }
    WindowRecord* window = find_window(handle);
    if (!window)
        return;
    invalidate(*window,
               rect ? *rect : RECT{0, 0, window->surface.width(), window->surface.height()}, erase);
}

void ValidateRect(HWND handle, const RECT* rect) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return;
    if (!rect) {
        window->has_update = false;
        window->erase_pending = false;
        return;
    }
    // A rectangle that covers only part of the update changes nothing; the whole update stays
    // pending.
    if (contains(*rect, window->update)) {
        window->has_update = false;
        window->erase_pending = false;
    }
}

BOOL UpdateWindow(HWND handle) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return FALSE;
    // The message goes straight to the window procedure, past the queue. The update is not cleared
    // here but by the BeginPaint call that answers it.
    if (window->has_update && IsWindowVisible(handle))
        SendMessage(handle, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return FALSE;
    if (rect)
        *rect = window->has_update ? window->update : RECT{};
    return window->has_update ? TRUE : FALSE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    WindowRecord* window = find_window(handle);
    if (!window || !paint)
        return HDC();
    // The update is copied and cleared before any message goes out, so an area invalidated while
    // the window paints starts a new update instead of being lost.
    const RECT update = window->has_update ? window->update : RECT{};
    const bool erase = window->has_update && window->erase_pending;
    window->has_update = false;
    window->erase_pending = false;
    const HDC dc = GetDC(handle);
    if (DeviceContext* context = state().device_contexts.find(dc.value())) {
        context->clip = update;
        drawing_targets_changed(state());
        context->from_paint = true;
    }
    paint->hdc = dc;
    paint->rcPaint = update;
    paint->fErase = FALSE;
    // Sent once the clip is set. A handler that returns 0 has not erased, so fErase then tells the
    // program to do it.
    if (erase) {
        paint->fErase = SendMessage(handle, WM_ERASEBKGND, dc.value(), 0) == 0 ? TRUE : FALSE;
    }
    return dc;
}

void EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    if (paint)
        ReleaseDC(handle, paint->hdc);
}
