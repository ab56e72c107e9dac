// The "Button" class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, clicked with the mouse or the space bar.

#include <algorithm>

#include "platform/core/internal/controls.h"
#include "platform/core/internal/core_state.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

namespace {

// The reference leads into the window's own record, so a write through it changes the stored
// control.
ControlState& control_of(HWND window) {
    return window_or_throw(window).state.control;
}

// LOWORD is x and HIWORD is y. The casts to short restore the sign, because a captured mouse may
// report points left of or above the client: 0xFFFF becomes -1 and fails the first test. The right
// and bottom edges are exclusive, so in a client 80 wide x = 79 is inside and x = 80 is not.
bool inside_client(HWND window, LPARAM lParam) {
    RECT client;
    GetClientRect(window, &client);
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

// Has the parent draw the button; without a parent nothing is drawn. Callers pass only the state
// bits that belong to their action, and the disabled and focus bits are added here from the
// current state. A press on a button with the focus thus arrives as ODS_SELECTED | ODS_FOCUS.
void send_draw_item(HWND button, UINT action, UINT item_state) {
    WindowRecord* window = find_window(button);
    if (!window || !window->state.parent)
        return;
    const HDC dc = GetDC(button);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(window->state.control.id);
    item.itemAction = action;
    item.itemState = item_state | (window->state.enabled ? 0u : ODS_DISABLED) |
                     (GetFocus() == button ? ODS_FOCUS : 0u);
    item.hwndItem = button;
    item.hDC = dc;
    GetClientRect(button, &item.rcItem);
    // The message is sent, not posted: it carries a pointer to the local item and a device context
    // that is released right after, so the parent must be done with both when this returns.
    SendMessage(window->state.parent, WM_DRAWITEM, static_cast<WPARAM>(window->state.control.id),
                reinterpret_cast<LPARAM>(&item));
    ReleaseDC(button, dc);
}

// An automatic radio button that is clicked unchecks the other automatic radio buttons of its
// group: the siblings from the nearest one at or before it with WS_GROUP up to the next one with
// WS_GROUP.
void uncheck_rest_of_group(HWND button) {
    const WindowRecord* parent = find_window(window_or_throw(button).state.parent);
    if (!parent)
        return;
    // A copy, so that the iterators below stay valid even if a notification leads to a change in
    // the parent's list.
    const std::vector<HWND> siblings = parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), button);
    if (at == siblings.end())
        return;
    auto first = at;
    // The walk back starts at the button itself, so a button with WS_GROUP begins its own group.
    // With siblings A (WS_GROUP), B, C (WS_GROUP), D, a click on D stops at C and leaves A and B
    // alone; a click on B goes back to A, and the loop below then ends at C. If no sibling has
    // WS_GROUP, the group starts at the first child.
    while (first != siblings.begin()) {
        const WindowRecord* sibling = find_window(*first);
        if (sibling && (sibling->state.style & WS_GROUP))
            break;
        --first;
    }
    for (auto it = first; it != siblings.end(); ++it) {
        WindowRecord* sibling = find_window(*it);
        if (!sibling)
            continue;
        // The first member usually has WS_GROUP itself, so it is exempt; otherwise the loop would
        // end before it unchecked anything.
        if (it != first && (sibling->state.style & WS_GROUP))
            break;
        // The kind alone is not enough, since control_kind_for gives BS_RADIOBUTTON and
        // BS_AUTORADIOBUTTON the same one. Other controls inside the group are passed over and do
        // not end it.
        const bool auto_radio = sibling->state.control.kind == ControlKind::radio_button &&
                                (sibling->state.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
        if (*it != button && auto_radio && sibling->state.control.check != BST_UNCHECKED) {
            sibling->state.control.check = BST_UNCHECKED;
            notify(*it, change_control);
        }
    }
}

// Both the mouse and the space bar end here. The check changes before BN_CLICKED goes out, so a
// parent that sends BM_GETCHECK from its handler reads the new value. Check boxes and radio
// buttons without the automatic styles keep their check, and the program sets it with BM_SETCHECK.
// The parent is told last, and nothing here touches the control afterwards.
void click_button(HWND button) {
    ControlState& control = control_of(button);
    if (control.kind == ControlKind::check_box &&
        (window_or_throw(button).state.style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        control.check = control.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        notify(button, change_control);
    }
    if (control.kind == ControlKind::radio_button &&
        (window_or_throw(button).state.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        control.check = BST_CHECKED;
        notify(button, change_control);
        uncheck_rest_of_group(button);
    }
    notify_parent(button, BN_CLICKED);
}

}  // namespace

LRESULT button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!find_window(window))
        return 0;
    ControlState& control = control_of(window);
    switch (message) {
        case WM_LBUTTONDOWN:
        // The class is registered with CS_DBLCLKS, so the second of two quick presses comes as a
        // double click; it is handled as a plain press so that each one can click.
        case WM_LBUTTONDBLCLK:
            if (control.kind == ControlKind::group_box)
                return 0;
            control.pressed = true;
            // With the capture, moves and the release reach the button even when the pointer has
            // left it; the two cases below depend on that.
            SetCapture(window);
            SetFocus(window);
            notify(window, change_control);
            if (control.kind == ControlKind::owner_drawn_button)
                send_draw_item(window, ODA_SELECT, ODS_SELECTED);
            return 0;
        case WM_MOUSEMOVE: {
            // While the button holds the mouse it looks pressed only with the pointer over it.
            if (GetCapture() != window || !(wParam & MK_LBUTTON))
                return 0;
            const bool inside = inside_client(window, lParam);
            // Only a crossing of the edge redraws the button, not every move.
            if (inside != control.pressed) {
                control.pressed = inside;
                notify(window, change_control);
                if (control.kind == ControlKind::owner_drawn_button)
                    send_draw_item(window, ODA_SELECT, inside ? ODS_SELECTED : 0u);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            // A release that belongs to no press of this button is ignored.
            if (GetCapture() != window && !control.pressed)
                return 0;
            // Kept because the flag is cleared first. After a press that was dragged off the
            // button it is already false, so nothing needs redrawing. Whether the release clicks
            // depends only on where it happens: outside cancels, and dragging back inside clicks
            // after all.
            const bool was_pressed = control.pressed;
            control.pressed = false;
            if (GetCapture() == window)
                ReleaseCapture();
            if (was_pressed) {
                notify(window, change_control);
                if (control.kind == ControlKind::owner_drawn_button)
                    send_draw_item(window, ODA_SELECT, 0);
            }
            if (inside_client(window, lParam))
                click_button(window);
            return 0;
        }
        case WM_CHAR:
            if (wParam == ' ' && control.kind != ControlKind::group_box)
                click_button(window);
            return 0;
        case BM_GETCHECK:
            return control.check;
        case BM_SETCHECK:
            // Any value other than BST_CHECKED unchecks. Unlike a click, this sends no BN_CLICKED
            // and leaves the rest of a radio group as it is.
            control.check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
            notify(window, change_control);
            return 0;
        case BM_GETSTATE:
            // The check is in the low bits and 4 is added while pressed, so a checked button held
            // down answers 5.
            return static_cast<LRESULT>(control.check | (control.pressed ? 4u : 0u));
        case BM_SETSTATE:
            control.pressed = wParam != 0;
            notify(window, change_control);
            return 0;
        case WM_PAINT:
            // The paint cycle is completed first; the parent then draws through the separate
            // device context that send_draw_item gets.
            if (control.kind == ControlKind::owner_drawn_button) {
                PAINTSTRUCT paint;
                BeginPaint(window, &paint);
                EndPaint(window, &paint);
                send_draw_item(window, ODA_DRAWENTIRE,
                               control.check == BST_CHECKED ? ODS_CHECKED : 0u);
            } else {
                paint_with_colors(window, CTLCOLOR_BTN);
            }
            return 0;
        case WM_ENABLE:
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            show_default_button(GetParent(window), window);
            return 0;
        case WM_KILLFOCUS:
            // Here wParam names the window that receives the focus, so the default button is
            // worked out for that one and not for the button losing it.
            show_default_button(GetParent(window), HWND(static_cast<WORD>(wParam)));
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace platform
