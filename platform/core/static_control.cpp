// The "Static" class: texts, frames and filled rectangles drawn in their parent's colours.

#include "platform/core/internal/controls.h"
#include "platform/core/internal/core_state.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

LRESULT static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* control = find_window(window);
    if (!control)
        return 0;
    if (message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
    // The types are values within the mask, not separate flags, so they are compared whole after
    // the other style bits are taken off.
    const DWORD type = control->state.style & SS_TYPEMASK;
    COLORREF color = 0;
    bool frame = false;
    bool filled = false;
    switch (type) {
        case SS_BLACKFRAME:
            color = RGB(0, 0, 0);
            frame = true;
            break;
        case SS_GRAYFRAME:
            color = RGB(128, 128, 128);
            frame = true;
            break;
        case SS_WHITEFRAME:
            color = RGB(255, 255, 255);
            frame = true;
            break;
        case SS_BLACKRECT:
            color = RGB(0, 0, 0);
            filled = true;
            break;
        case SS_GRAYRECT:
            color = RGB(128, 128, 128);
            filled = true;
            break;
        case SS_WHITERECT:
            color = RGB(255, 255, 255);
            filled = true;
            break;
        default:
            break;
    }
    // Every type not listed above ends here. It must leave before BeginPaint, which would already
    // have taken the update region.
    if (!frame && !filled) {
        paint_with_colors(window, CTLCOLOR_STATIC);
        return 0;
    }
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    // Made for both kinds but used only by the fill. FillRect takes it without selecting it, so it
    // can be deleted at the end with nothing to restore.
    const HBRUSH brush = CreateSolidBrush(color);
    if (filled) {
        FillRect(dc, &area, brush);
    } else {
        const HPEN pen = CreatePen(PS_SOLID, 1, color);
        const HPEN old_pen = SelectObject(dc, pen);
        // Rectangle fills its inside with the selected brush; the null brush leaves the inside
        // alone and only the one-pixel outline is drawn.
        const HBRUSH old_brush = SelectObject(dc, HBRUSH(GetStockObject(NULL_BRUSH)));
        Rectangle(dc, area.left, area.top, area.right, area.bottom);
        // The old objects go back first, because a pen must not be deleted while a device context
        // still has it selected.
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        DeleteObject(pen);
    }
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
}

}  // namespace platform
