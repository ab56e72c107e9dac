// What the built-in control classes share (their kinds, their parent's colours, notifications to
// the parent) and the registration of the system classes. Controls keep their state in the
// core; a backend shows it. Each class has its file: button_control.cpp, edit_control.cpp,
// static_control.cpp and list_box_control.cpp.

#include "platform/core/internal/controls.h"

#include <string>

#include "platform/core/internal/core_state.h"
#include "platform/core/internal/names.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

namespace {

void register_system_class(const char* name, WNDPROC procedure, UINT style, int extra_bytes,
                           HBRUSH background) {
    WNDCLASS window_class;
    window_class.style = style;
    window_class.lpfnWndProc = procedure;
    window_class.cbWndExtra = extra_bytes;
    window_class.hbrBackground = background;
    window_class.lpszClassName = name;
    RegisterClass(&window_class);
}

}  // namespace

// Sends the 16-bit form of WM_COMMAND: the control's id in wParam, its handle in the low word of
// lParam and the code in the high word. The parent has handled it by the time this returns.
void notify_parent(HWND control, WORD code) {
    WindowRecord* window = find_window(control);
    if (!window || !window->state.parent)
        return;
    SendMessage(window->state.parent, WM_COMMAND, static_cast<WPARAM>(window->state.control.id),
                MAKELPARAM(control.value(), code));
}

// Draws nothing itself: it completes the paint cycle and then refreshes the colours that the
// control's state holds for the backend.
void paint_with_colors(HWND window, WORD kind) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    ask_control_colors(window, kind);
}

// The parent answers WM_CTLCOLOR in two ways: the returned brush gives the background, and the
// text colour is whatever it set on the device context passed in wParam. Both are stored in the
// control's state.
void ask_control_colors(HWND control, WORD kind) {
    WindowRecord* window = find_window(control);
    if (!window || !window->state.parent)
        return;
    const HDC dc = GetDC(control);
    const LRESULT answer = SendMessage(window->state.parent, WM_CTLCOLOR, dc.value(),
                                       MAKELPARAM(control.value(), kind));
    // Looked up again because the parent's handler may have destroyed the control; the old pointer
    // must not be used after the message.
    window = find_window(control);
    if (window) {
        ControlState& state_of_control = window->state.control;
        const HBRUSH brush(static_cast<WORD>(answer));
        // A null brush means the parent has no wish, so the background stays as it was.
        const COLORREF background = brush ? brush_color(brush) : state_of_control.background_color;
        // SetTextColor returns the colour it replaces, which is how the parent's choice is read;
        // the 0 put in its place does not matter, as the context is released below.
        const COLORREF text = SetTextColor(dc, 0);
        // Notifying only on a real change keeps repeated paints with the same colours from telling
        // the backend anything.
        if (background != state_of_control.background_color ||
            text != state_of_control.text_color) {
            state_of_control.background_color = background;
            state_of_control.text_color = text;
            notify(control, change_control);
        }
    }
    ReleaseDC(control, dc);
}

// Derives the kind once from class and style. The automatic and plain variants of check boxes and
// radio buttons share a kind, so code that treats them differently must look at the style as well.
// A class that is not built in gives none.
ControlKind control_kind_for(const std::string& class_name, DWORD style) {
    auto is = [&](const char* name) { return same_name(class_name, name); };
    if (is("Button")) {
        switch (style & BS_TYPEMASK) {
            case BS_DEFPUSHBUTTON:
                return ControlKind::default_push_button;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
                return ControlKind::check_box;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return ControlKind::radio_button;
            case BS_GROUPBOX:
                return ControlKind::group_box;
            case BS_OWNERDRAW:
                return ControlKind::owner_drawn_button;
            default:
                return ControlKind::push_button;
        }
    }
    if (is("Edit"))
        return ControlKind::edit;
    if (is("Static")) {
        const DWORD type = style & SS_TYPEMASK;
        // Relies on the SS_ values of the filled rectangles and frames being consecutive, from
        // SS_BLACKRECT to SS_WHITEFRAME.
        return type >= SS_BLACKRECT && type <= SS_WHITEFRAME ? ControlKind::frame
                                                             : ControlKind::static_text;
    }
    if (is("ListBox"))
        return ControlKind::list_box;
    if (is("ComboBox"))
        return ControlKind::combo_box;
    if (is(dialog_class_name))
        return ControlKind::dialog;
    return ControlKind::none;
}

// Needs the stock objects in place, because the dialog class takes its light gray background from
// them; Core's constructor creates them first. ListBox and ComboBox share one procedure.
void register_system_classes() {
    register_system_class("Button", button_procedure, CS_DBLCLKS, 0, HBRUSH());
    register_system_class("Edit", edit_procedure, CS_DBLCLKS, 0, HBRUSH());
    register_system_class("Static", static_procedure, 0, 0, HBRUSH());
    register_system_class("ListBox", list_procedure, CS_DBLCLKS, 0, HBRUSH());
    register_system_class("ComboBox", list_procedure, CS_DBLCLKS, 0, HBRUSH());
    register_system_class(dialog_class_name, dialog_window_procedure, 0, 8,
                          HBRUSH(GetStockObject(LTGRAY_BRUSH)));
}

}  // namespace platform
