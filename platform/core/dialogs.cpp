// Dialog boxes from templates, their keyboard rules, dialog items, and message boxes. Their
// modal loop is in modal_loop.cpp.

#include <algorithm>
#include <cstdlib>

#include "platform/core/internal/core_state.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

namespace {

// Turns a dialog template into a popup window with controls and gives it dialog behaviour. The
// template's units are scaled to pixels from the font, the window is created hidden and filled,
// and the dialog procedure gets WM_INITDIALOG before the dialog is shown. Messages go to that
// procedure first and to DefDlgProc when it leaves them unhandled; IsDialogMessage turns Return,
// Escape and Tab into commands and focus moves. The DialogInfo attached to the window holds what
// these steps share. A message box gets no window here: the backend shows it and a modal frame
// brings back the answer.
const char* class_name_of(ControlClass control_class) {
    switch (control_class) {
        case ControlClass::button:
            return "Button";
        case ControlClass::edit:
            return "Edit";
        case ControlClass::static_text:
            return "Static";
        case ControlClass::list_box:
            return "ListBox";
        case ControlClass::combo_box:
            return "ComboBox";
    }
    return "Static";
}

// A horizontal unit is a quarter of the base width, which is kept in 64ths of a pixel, hence the
// divisor 256; adding 128 rounds to the nearest pixel. With a base width of 7 pixels (448), 50
// units give (22400 + 128) / 256 = 88.
int dialog_units_x(int units, const DialogBaseUnits& base) {
    return (units * base.width_64ths + 128) / 256;
}
// A vertical unit is an eighth of the base height, rounded by the 4. With a height of 13, 14 units
// give (182 + 4) / 8 = 23.
int dialog_units_y(int units, const DialogBaseUnits& base) {
    return (units * base.height + 4) / 8;
}

// A static text as it shows: each '&' marks the next character, "&&" is one '&'.
std::string shown_label(const char* text, DWORD style) {
    std::string shown;
    for (const char* c = text; *c; ++c) {
        // Stepping over the '&' makes the next character the one that is appended, even when it is
        // another '&'. An '&' at the very end marks nothing and stays in the text.
        if (*c == '&' && !(style & SS_NOPREFIX) && c[1] != '\0')
            ++c;
        shown += *c;
    }
    return shown;
}

// The base units come from the dialog font's average character width and height, as on the
// original system. The installed fonts stand in for the fonts the templates were laid out for,
// and their texts may run wider than their average letter: the horizontal unit then widens
// until every one-line static text of the template fits its box, so that the dialog keeps the
// proportions it was laid out with.
DialogBaseUnits base_units_for(const DialogTemplate& dialog, const FontSpec& font) {
    Backend& backend = state().backend;
    const FontMetrics metrics = backend.font_metrics(font);
    DialogBaseUnits base{metrics.average_char_width * 64, metrics.height};
    for (const DialogItemTemplate& item : dialog.items) {
        const DWORD type = item.style & SS_TYPEMASK;
        const bool text_type =
            type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE;
        // A box at least two lines high may wrap its text, so its full width says nothing about
        // the fit. The height test depends only on the vertical unit, which this loop leaves
        // alone, so the order of the items does not matter.
        if (item.control_class != ControlClass::static_text || !text_type || !item.text ||
            !*item.text || item.cx <= 0 || dialog_units_y(item.cy, base) >= 2 * metrics.height)
            continue;
        // Measured as shown: a marking '&' takes no room and must not widen the dialog.
        const int width = backend.control_text_extent(font, shown_label(item.text, item.style)).cx;
        // The smallest unit at which dialog_units_x(item.cx) reaches the text's width.
        const int needed = (256 * width - 128 + item.cx - 1) / item.cx;
        // The unit only grows from the average width, and the most demanding text decides. A text
        // 100 pixels wide in a box of 50 units needs (25600 - 128 + 49) / 50 = 510; 509 would give
        // the box just 99 pixels.
        base.width_64ths = std::max(base.width_64ths, needed);
    }
    return base;
}

// Null both for an invalid handle and for a window without DialogInfo, so callers use it as the
// test for a dialog. The pointer belongs to the window record and goes with it.
DialogInfo* dialog_info(HWND dialog) {
    WindowRecord* window = find_window(dialog);
    return window ? window->dialog.get() : nullptr;
}

bool takes_focus(const WindowRecord& control) {
    switch (control.state.control.kind) {
        case ControlKind::static_text:
        case ControlKind::frame:
        case ControlKind::group_box:
            return false;
        default:
            return control.state.enabled && control.state.visible;
    }
}

// The next control with WS_TABSTOP that takes the focus, going forward or backward from the
// control `from` (from either end without one), round the end; any control that takes the focus
// where none has a tab stop.
HWND tab_stop(HWND dialog, HWND from, bool forward) {
    WindowRecord* window = find_window(dialog);
    if (!window || window->children.empty())
        return HWND();
    const auto& children = window->children;
    const std::size_t count = children.size();
    // Only direct children are searched. A `from` that is not among them, such as a window nested
    // inside a control, counts as no starting point.
    const auto found = from ? std::find(children.begin(), children.end(), from) : children.end();
    const bool has_from = found != children.end();
    const std::size_t at = has_from ? static_cast<std::size_t>(found - children.begin()) : 0;
    // The last step comes back to `from` itself, so a sole tab stop is found again. With four
    // children, going forward from index 3 gives 0, 1, 2, 3; going backward from index 0 gives 3,
    // 2, 1, 0.
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t index = 0;
        if (has_from)
            index = forward ? (at + step) % count : (at + count - step) % count;
        else
            index = forward ? step - 1 : count - step;
        const WindowRecord* control = find_window(children[index]);
        if (control && takes_focus(*control) && (control->state.style & WS_TABSTOP))
            return children[index];
    }
    // This fallback ignores direction and `from`: it returns the first child in order that takes
    // the focus.
    for (HWND candidate : children) {
        const WindowRecord* control = find_window(candidate);
        if (control && takes_focus(*control))
            return candidate;
    }
    return HWND();
}

bool is_push_button(const WindowRecord& window) {
    return window.state.control.kind == ControlKind::push_button ||
           window.state.control.kind == ControlKind::default_push_button;
}

// Changes a push button between the default and the plain look, and leaves other controls
// untouched. The style bits and the control kind say the same thing in two places, so both must
// change together. A button that already looks right causes no notification.
void set_push_button_look(HWND button, bool is_default) {
    WindowRecord* window = find_window(button);
    if (!window || !is_push_button(*window))
        return;
    const ControlKind kind =
        is_default ? ControlKind::default_push_button : ControlKind::push_button;
    if (window->state.control.kind == kind)
        return;
    window->state.style =
        (window->state.style & ~BS_TYPEMASK) | (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    window->state.control.kind = kind;
    notify(button, change_style | change_control);
}

// Focus that the dialog gives (to its first control, by Tab) selects an edit's whole text, so
// that typing replaces it.
void focus_from_dialog(HWND control) {
    SetFocus(control);
    // Setting the focus sends messages whose handlers may destroy the control or move the focus
    // on, so both are checked afresh before selecting. The end 0xFFFF is cut to the text's length
    // by the edit.
    const WindowRecord* window = find_window(control);
    if (window && window->state.control.kind == ControlKind::edit && GetFocus() == control)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

}  // namespace

// A focused push button of the dialog takes the default look, since Return would press it;
// otherwise the button with the dialog's default id has it. The stored default id is not changed,
// so the look goes back when the focus leaves for another kind of control.
void show_default_button(HWND dialog, HWND focus) {
    WindowRecord* window = find_window(dialog);
    if (!window || !window->dialog)
        return;
    const WindowRecord* focused = find_window(focus);
    const bool on_push_button =
        focused && focused->state.parent == dialog && is_push_button(*focused);
    const int default_id = on_push_button ? focused->state.control.id : window->dialog->default_id;
    // The loop runs over a copy and looks each child up again, so it does not depend on the
    // window's own list staying the same while buttons change.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        // Ids are compared as 16-bit values, as in GetDlgItem, so -1 and 65535 are the same id.
        if (const WindowRecord* control = find_window(child))
            set_push_button_look(child, static_cast<WORD>(control->state.control.id) ==
                                            static_cast<WORD>(default_id));
    }
}

// Tells whether a dialog procedure's answer names an existing brush. The range is checked before
// the cast, as 0x10005 would otherwise be cut to handle 5.
bool is_brush(LRESULT handle) {
    if (handle <= 0 || handle > 0xFFFF)
        return false;
    const GdiObject* object = state().gdi_objects.find(static_cast<WORD>(handle));
    return object && object->kind == GdiObjectType::brush;
}

// Finds a template by number, or by a string of the form "#101", which means number 101. Any other
// string finds nothing, as templates are known by number only.
const DialogTemplate* find_dialog_template(ResourceName name) {
    WORD number = name.number_value();
    if (!name.is_number()) {
        if (!name.name() || name.name()[0] != '#')
            return nullptr;
        number = static_cast<WORD>(std::strtoul(name.name() + 1, nullptr, 10));
    }
    for (const DialogTemplate& dialog : state().resources.dialogs) {
        if (dialog.id == number)
            return &dialog;
    }
    return nullptr;
}

// Builds the dialog and returns its handle, or a null handle when creation fails or the dialog is
// gone by the end of its initialization. The order matters: base units first, then window,
// DialogInfo, controls, procedure, WM_INITDIALOG, and showing last.
HWND create_dialog(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM init_param,
                   bool show) {
    CoreState& s = state();
    const FontSpec font{dialog.font_name ? dialog.font_name : "MS Sans Serif", dialog.font_size};
    const DialogBaseUnits metrics = base_units_for(dialog, font);
    const int width = dialog_units_x(dialog.cx, metrics);
    const int height = dialog_units_y(dialog.cy, metrics);
    int x = dialog_units_x(dialog.x, metrics);
    int y = dialog_units_y(dialog.y, metrics);
    // An owner that is itself a child is replaced by its top-level window, whose client origin the
    // template's position is measured from. Without an owner the position is used as it is.
    const HWND top_owner = top_level_of(owner);
    if (const WindowRecord* owner_window = find_window(top_owner)) {
        x += owner_window->state.client_rect.left;
        y += owner_window->state.client_rect.top;
    }
    // The window starts hidden whatever the template says, so that WM_INITDIALOG can fill the
    // controls before anything shows; `show` decides later.
    const DWORD style = (dialog.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    const HWND handle = CreateWindow(dialog_class_name, dialog.caption ? dialog.caption : "", style,
                                     x, y, width, height, top_owner, HMENU(), s.instance, nullptr);
    WindowRecord* window = find_window(handle);
    if (!window)
        return HWND();
    window->state.font_name = font.name;
    window->state.font_size = font.point_size;
    // From here on dialog_info finds the window. Its procedure is not set yet, so messages sent
    // while the controls are being created get the default handling.
    window->dialog = std::make_unique<DialogInfo>();
    window->dialog->base_units = metrics;
    // The template gives the client size; grow the frame around it.
    const RECT& outer = window->state.window_rect;
    const RECT& client = window->state.client_rect;
    // The window was first created with the client size as its outer size, to learn how much the
    // frame takes. If 300 pixels outside leave 294 inside, the width becomes 300 + 300 - 294 =
    // 306.
    SetWindowPos(handle, HWND(), x, y,
                 width + (outer.right - outer.left) - (client.right - client.left),
                 height + (outer.bottom - outer.top) - (client.bottom - client.top), SWP_NOZORDER);
    for (const DialogItemTemplate& item : dialog.items) {
        const HWND control =
            CreateWindow(class_name_of(item.control_class), item.text ? item.text : "",
                         item.style | WS_CHILD | WS_VISIBLE, dialog_units_x(item.x, metrics),
                         dialog_units_y(item.y, metrics), dialog_units_x(item.cx, metrics),
                         dialog_units_y(item.cy, metrics), handle,
                         HMENU(static_cast<WORD>(item.id)), s.instance, nullptr);
        WindowRecord* created = find_window(control);
        if (!created)
            continue;
        // A default push button sets the default id only while that id is still IDOK, so once
        // another id has been taken, later default buttons do not replace it.
        if (created->state.control.kind == ControlKind::default_push_button && window->dialog &&
            window->dialog->default_id == IDOK) {
            window->dialog->default_id = item.id;
        }
    }
    // Creating the controls ran window procedures, so the record is looked up again before use.
    window = find_window(handle);
    if (!window)
        return HWND();
    // Set only now, so that the procedure finds all the controls in place and does not see
    // notifications from their creation ahead of WM_INITDIALOG.
    window->dialog->procedure = procedure;
    const HWND focus_candidate = tab_stop(handle, HWND(), true);
    // The procedure gets the first tab stop as wParam. A nonzero result lets the dialog focus that
    // control; zero means the procedure has placed the focus itself, and it is left there.
    const LRESULT set_focus =
        SendMessage(handle, WM_INITDIALOG, focus_candidate.value(), init_param);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG.
    if (!find_window(handle))
        return HWND();
    if (show)
        ShowWindow(handle, SW_SHOW);
    if (show && set_focus && find_window(focus_candidate))
        focus_from_dialog(focus_candidate);
    return find_window(handle) ? handle : HWND();
}

// Asks the dialog procedure first; a zero answer means "not handled" and leads to DefDlgProc.
LRESULT dialog_window_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogInfo* info = dialog_info(dialog);
    if (info && info->procedure) {
        const BOOL answer = info->procedure(dialog, message, wParam, lParam);
        // The procedure may destroy the dialog, and then there is no window left for the default
        // handling to work on.
        if (!find_window(dialog))
            return answer;
        // The answer to WM_CTLCOLOR is a brush handle rather than a yes or no. A value that is not
        // a brush, such as a plain TRUE that matches no brush, falls through to the default
        // colours.
        if (message == WM_CTLCOLOR) {
            if (is_brush(answer))
                return answer;
        } else if (answer) {
            return answer;
        }
    }
    return DefDlgProc(dialog, message, wParam, lParam);
}

}  // namespace platform

using namespace platform;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogInfo* info = dialog_info(dialog);
    if (!info)
        return DefWindowProc(dialog, message, wParam, lParam);
    switch (message) {
        case WM_INITDIALOG:
            return 0;
        case WM_CLOSE:
            // Closing only sends the Cancel command, just as Escape does; the dialog stays open
            // until its procedure acts on it. The handle in lParam is 0 when there is no Cancel
            // button.
            SendMessage(dialog, WM_COMMAND, IDCANCEL,
                        MAKELPARAM(GetDlgItem(dialog, IDCANCEL).value(), BN_CLICKED));
            return 0;
        case WM_ERASEBKGND: {
            const HDC dc(static_cast<WORD>(wParam));
            // The dialog asks itself for the background, so its own procedure can choose the
            // brush; light grey fills in when no valid brush comes back.
            LRESULT brush =
                SendMessage(dialog, WM_CTLCOLOR, wParam, MAKELPARAM(dialog.value(), CTLCOLOR_DLG));
            if (!is_brush(brush))
                brush = GetStockObject(LTGRAY_BRUSH).value();
            RECT area;
            GetClientRect(dialog, &area);
            FillRect(dc, &area, HBRUSH(static_cast<WORD>(brush)));
            return 1;
        }
        case WM_NEXTDLGCTL: {
            HWND target(static_cast<WORD>(wParam));
            // With a low word of 0, wParam is a direction: 0 for the next tab stop, anything else
            // for the previous one. Otherwise wParam is the handle of the control to focus.
            if (LOWORD(lParam) == 0) {
                const HWND focus = GetFocus();
                target =
                    tab_stop(dialog, is_descendant(focus, dialog) ? focus : HWND(), wParam == 0);
            }
            // A window outside the dialog is refused. The control that already has the focus is
            // skipped, which keeps an edit's selection as it is.
            if (target && is_descendant(target, dialog) && target != GetFocus())
                focus_from_dialog(target);
            return 0;
        }
        case DM_GETDEFID:
            // The high word says that there is a default id, the low word carries it.
            return MAKELONG(static_cast<WORD>(info->default_id), DC_HASDEFID);
        case DM_SETDEFID:
            info->default_id = wParam;
            show_default_button(dialog, GetFocus());
            return TRUE;
        default:
            return DefWindowProc(dialog, message, wParam, lParam);
    }
}

int DialogBox(HINSTANCE instance, ResourceName dialog, HWND owner, DLGPROC procedure) {
    return DialogBoxParam(instance, dialog, owner, procedure, 0);
}

int DialogBoxParam(HINSTANCE, ResourceName dialog, HWND owner, DLGPROC procedure,
                   LPARAM init_param) {
    const DialogTemplate* found = find_dialog_template(dialog);
    // -1 reports a missing template or a dialog that was not created or did not survive its
    // initialization. A procedure that ends its dialog with -1 gives callers the same value.
    if (!found)
        return -1;
    const HWND handle = create_dialog(*found, owner, procedure, init_param, true);
    if (!handle)
        return -1;
    return run_dialog_loop(handle);
}

HWND CreateDialog(HINSTANCE instance, ResourceName dialog, HWND owner, DLGPROC procedure) {
    return CreateDialogParam(instance, dialog, owner, procedure, 0);
}

HWND CreateDialogParam(HINSTANCE, ResourceName dialog, HWND owner, DLGPROC procedure,
                       LPARAM init_param) {
    const DialogTemplate* found = find_dialog_template(dialog);
    if (!found)
        return HWND();
    // Unlike DialogBoxParam, which always shows the dialog, this follows the template's
    // WS_VISIBLE; without it the caller has to show the dialog, and no initial focus is given.
    return create_dialog(*found, owner, procedure, init_param, (found->style & WS_VISIBLE) != 0);
}

// Records the result and hides the dialog, but does not destroy it: the handle and the controls
// stay valid here, so the procedure may still read them after the call. A second call replaces the
// result.
BOOL EndDialog(HWND dialog, int result) {
    DialogInfo* info = dialog_info(dialog);
    if (!info)
        return FALSE;
    info->ended = true;
    info->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// TRUE means that the message has been dealt with, including by dispatching it here, so the caller
// must not translate or dispatch it again.
BOOL IsDialogMessage(HWND dialog, MSG* message) {
    if (!message || !dialog_info(dialog))
        return FALSE;
    if (message->hwnd != dialog && !is_descendant(message->hwnd, dialog))
        return FALSE;
    if (message->message == WM_KEYDOWN) {
        const HWND focus = GetFocus();
        const WindowRecord* focused = is_descendant(focus, dialog) ? find_window(focus) : nullptr;
        switch (message->wParam) {
            case VK_RETURN: {
                // Such an edit wants the Return itself: leaving the switch lets the message be
                // dispatched normally, so that a line break can be typed.
                if (focused && focused->state.control.kind == ControlKind::edit &&
                    focused->state.control.multiline && focused->state.control.want_return) {
                    break;
                }
                // The default id is asked for by message, so the dialog procedure can answer it. A
                // focused push button takes precedence over that id.
                int id = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
                if (focused && (focused->state.control.kind == ControlKind::push_button ||
                                focused->state.control.kind == ControlKind::default_push_button)) {
                    id = focused->state.control.id;
                }
                const HWND button = GetDlgItem(dialog, id);
                // A disabled button must not be pressed from the keyboard, so the key is used up
                // with a beep. Where no control has the id, the command is still sent, with handle
                // 0.
                if (button && !IsWindowEnabled(button)) {
                    MessageBeep(0);
                    return TRUE;
                }
                SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
                            MAKELPARAM(button.value(), BN_CLICKED));
                return TRUE;
            }
            case VK_ESCAPE:
                SendMessage(dialog, WM_COMMAND, IDCANCEL,
                            MAKELPARAM(GetDlgItem(dialog, IDCANCEL).value(), BN_CLICKED));
                return TRUE;
            // GetKeyState is negative while a key is held, so a value of 0 or more for Shift means
            // forward.
            case VK_TAB:
                // Shift+Tab goes backward.
                if (const HWND next =
                        tab_stop(dialog, focused ? focus : HWND(), GetKeyState(VK_SHIFT) >= 0))
                    focus_from_dialog(next);
                return TRUE;
            default:
                break;
        }
    }
    // All other messages for the dialog or its descendants, key-ups included, take the usual path.
    TranslateMessage(message);
    DispatchMessage(message);
    return TRUE;
}

// Uses the base units kept from creation, so results line up with the controls. With a width of 7
// and a height of 16, the rectangle (0, 0, 4, 8) becomes (0, 0, 7, 16).
BOOL MapDialogRect(HWND dialog, RECT* rect) {
    DialogInfo* info = dialog_info(dialog);
    if (!info || !rect)
        return FALSE;
    rect->left = dialog_units_x(rect->left, info->base_units);
    rect->right = dialog_units_x(rect->right, info->base_units);
    rect->top = dialog_units_y(rect->top, info->base_units);
    rect->bottom = dialog_units_y(rect->bottom, info->base_units);
    return TRUE;
}

// Returns the first direct child with the id; duplicates after it are not reached, nor are windows
// nested deeper. Only the low 16 bits of the ids count.
HWND GetDlgItem(HWND dialog, int id) {
    WindowRecord* window = find_window(dialog);
    if (!window)
        return HWND();
    for (HWND child : window->children) {
        const WindowRecord* control = find_window(child);
        if (control && static_cast<WORD>(control->state.control.id) == static_cast<WORD>(id))
            return child;
    }
    return HWND();
}

int GetDlgCtrlID(HWND control) {
    WindowRecord* window = find_window(control);
    // 0 can mean an invalid handle as well as a control whose id is 0.
    return window ? window->state.control.id : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    SetWindowText(GetDlgItem(dialog, id), text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max_count) {
    return GetWindowText(GetDlgItem(dialog, id), buffer, max_count);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND button = GetDlgItem(dialog, id);
    if (!button)
        return FALSE;
    SendMessage(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : "";
    request.caption = caption ? caption : "Error";
    request.type = type;
    // The call returns only when the modal run is over, so the lambda may refer to the local
    // request. A run that ends without an answer leaves the result at 0.
    const ModalFrame frame = run_outside_modal(
        owner, [&](ModalToken token) { state().backend.begin_message_box(token, request); });
    return frame.answered ? frame.message_box_result : 0;
}
