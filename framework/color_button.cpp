/*
 * Paints a dialog button in its current colour and changes that colour when the button is pressed.
 * The owning dialog forwards both messages here, and a newly chosen colour reaches the screen
 * through the repaint it triggers.
 */
#include "framework/color_button.h"

#include "framework/choose_color.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace morvel {
namespace {

// Returns 0 for an action it has dealt with and 1 otherwise; the dialog turns 0 into TRUE.
LRESULT draw(const DRAWITEMSTRUCT& item, COLORREF color) {
    switch (item.itemAction) {
        case ODA_DRAWENTIRE: {
            const HPEN previous_pen = SelectObject(item.hDC, HPEN{GetStockObject(BLACK_PEN)});
            const HBRUSH brush = CreateSolidBrush(color);
            const HBRUSH previous_brush = SelectObject(item.hDC, brush);
            Rectangle(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right,
                      item.rcItem.bottom);
            // The brush must be out of the device context before it can be deleted.
            SelectObject(item.hDC, previous_brush);
            SelectObject(item.hDC, previous_pen);
            DeleteObject(brush);
            return 0;
        }
        case ODA_SELECT:
        case ODA_FOCUS:
            return 0;
        default:
            return 1;
    }
}

}  // namespace

ColorButton::ColorButton(Dialog* dialog, WORD id, COLORREF initial_color)
    : WindowObject(dialog), color(initial_color) {
    // The control can be found only once the dialog box exists, so the object is made in
    // setup_window or later.
    hwnd = GetDlgItem(parent_hwnd, id);
}

LRESULT ColorButton::window_proc(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM:
            return draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), color);
        case WM_COMMAND:
            if (choose_color(parent_hwnd, color)) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 1;
        default:
            return 1;
    }
}

}  // namespace morvel
