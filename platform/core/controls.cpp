// The built-in control classes (buttons, edits, statics, list and combo boxes) and the
// registration of the system classes. Controls keep their state in the core; a backend shows it.

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/internal/core_state.h"
#include "platform/core/internal/names.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

namespace {

constexpr int unlimited_text = 65535;

ControlState& control_of(HWND window) {
    return window_or_throw(window).state.control;
}

void notify_parent(HWND control, WORD code) {
    WindowRecord* window = find_window(control);
    if (!window || !window->state.parent)
        return;
    SendMessage(window->state.parent, WM_COMMAND, static_cast<WPARAM>(window->state.control.id),
                MAKELPARAM(control.value(), code));
}

bool inside_client(HWND window, LPARAM lParam) {
    RECT client;
    GetClientRect(window, &client);
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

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
    const std::vector<HWND> siblings = parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), button);
    if (at == siblings.end())
        return;
    auto first = at;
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
        if (it != first && (sibling->state.style & WS_GROUP))
            break;
        const bool auto_radio = sibling->state.control.kind == ControlKind::radio_button &&
                                (sibling->state.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
        if (*it != button && auto_radio && sibling->state.control.check != BST_UNCHECKED) {
            sibling->state.control.check = BST_UNCHECKED;
            notify(*it, change_control);
        }
    }
}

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

void paint_with_colors(HWND window, WORD kind) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    ask_control_colors(window, kind);
}

LRESULT button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!find_window(window))
        return 0;
    ControlState& control = control_of(window);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (control.kind == ControlKind::group_box)
                return 0;
            control.pressed = true;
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
            if (inside != control.pressed) {
                control.pressed = inside;
                notify(window, change_control);
                if (control.kind == ControlKind::owner_drawn_button)
                    send_draw_item(window, ODA_SELECT, inside ? ODS_SELECTED : 0u);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            if (GetCapture() != window && !control.pressed)
                return 0;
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
            control.check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
            notify(window, change_control);
            return 0;
        case BM_GETSTATE:
            return static_cast<LRESULT>(control.check | (control.pressed ? 4u : 0u));
        case BM_SETSTATE:
            control.pressed = wParam != 0;
            notify(window, change_control);
            return 0;
        case WM_PAINT:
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
            show_default_button(GetParent(window), HWND(static_cast<WORD>(wParam)));
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

void replace_selection(HWND window, std::string_view inserted, EditChange change) {
    WindowRecord& edit = window_or_throw(window);
    ControlState& control = edit.state.control;
    std::string& text = edit.state.text;
    const bool typed = change == EditChange::typing;
    const std::size_t start = static_cast<std::size_t>(
        std::clamp(control.selection_start, 0, static_cast<int>(text.size())));
    const std::size_t end = static_cast<std::size_t>(
        std::clamp(control.selection_end, 0, static_cast<int>(text.size())));
    const std::size_t kept = text.size() - (end - start);
    if (typed) {
        const std::size_t room = kept < static_cast<std::size_t>(control.text_limit)
                                     ? static_cast<std::size_t>(control.text_limit) - kept
                                     : 0;
        if (inserted.size() > room) {
            inserted = inserted.substr(0, room);
            if (inserted.empty()) {
                notify_parent(window, EN_MAXTEXT);
                return;
            }
        }
    }
    EditUndo& undo = edit.undo;
    if (change == EditChange::replacing || change != undo.last) {
        undo = EditUndo{true, change, text, control.selection_start, control.selection_end};
    }
    text.replace(start, end - start, inserted);
    control.selection_start = control.selection_end = static_cast<int>(start + inserted.size());
    control.caret_at_start = false;
    notify(window, change_text | change_control);
    notify_parent(window, EN_UPDATE);
    notify_parent(window, EN_CHANGE);
}

// Undo: the text and selection before the last change come back, and the change is kept to be
// given back by the next undo.
BOOL undo_edit(HWND window) {
    WindowRecord& edit = window_or_throw(window);
    EditUndo& undo = edit.undo;
    if (!undo.can_undo || (edit.state.style & ES_READONLY))
        return FALSE;
    ControlState& control = edit.state.control;
    std::swap(undo.text, edit.state.text);
    std::swap(undo.selection_start, control.selection_start);
    std::swap(undo.selection_end, control.selection_end);
    control.caret_at_start = false;
    undo.last = EditChange::none;
    notify(window, change_text | change_control);
    notify_parent(window, EN_UPDATE);
    notify_parent(window, EN_CHANGE);
    return TRUE;
}

void end_edit_change(HWND window) {
    if (WindowRecord* edit = find_window(window))
        edit->undo.last = EditChange::none;
}

int caret_of(const ControlState& control) {
    return control.caret_at_start ? control.selection_start : control.selection_end;
}

// The line around a position of an edit's text: lines end with CR LF.
int line_start_at(const std::string& text, int position) {
    const std::size_t before =
        text.rfind('\n', static_cast<std::size_t>(std::max(0, position - 1)));
    return position == 0 || before == std::string::npos ? 0 : static_cast<int>(before) + 1;
}
int line_end_at(const std::string& text, int position) {
    const std::size_t end = text.find_first_of("\r\n", static_cast<std::size_t>(position));
    return end == std::string::npos ? static_cast<int>(text.size()) : static_cast<int>(end);
}

// The caret goes to the position; with Shift held the other end of the selection stays.
void move_caret(HWND window, ControlState& control, int position) {
    end_edit_change(window);
    if (GetKeyState(VK_SHIFT) < 0) {
        const int anchor = control.caret_at_start ? control.selection_end : control.selection_start;
        control.selection_start = std::min(anchor, position);
        control.selection_end = std::max(anchor, position);
        control.caret_at_start = position < anchor;
    } else {
        control.selection_start = control.selection_end = position;
        control.caret_at_start = false;
    }
    notify(window, change_control);
}

// Up and Down in a multi-line edit: the same column of the line above or below, or its end.
int vertical_move(const std::string& text, int caret, bool down) {
    const int start = line_start_at(text, caret);
    const int column = caret - start;
    int target_start = start;
    if (down) {
        const int end = line_end_at(text, caret);
        if (end >= static_cast<int>(text.size()))
            return caret;
        target_start = text[static_cast<std::size_t>(end)] == '\r' ? end + 2 : end + 1;
    } else {
        if (start == 0)
            return caret;
        target_start = line_start_at(text, start - 2 < 0 ? 0 : start - 2);
    }
    target_start = std::min(target_start, static_cast<int>(text.size()));
    return std::min(target_start + column, line_end_at(text, target_start));
}

LRESULT edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* edit = find_window(window);
    if (!edit)
        return 0;
    ControlState& control = edit->state.control;
    std::string& text = edit->state.text;
    const int length = static_cast<int>(text.size());
    switch (message) {
        case WM_CREATE:
            control.text_limit = unlimited_text;
            control.multiline = (edit->state.style & ES_MULTILINE) != 0;
            control.want_return = (edit->state.style & ES_WANTRETURN) != 0;
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window);
            return 0;
        case WM_SETFOCUS:
            notify_parent(window, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            notify_parent(window, EN_KILLFOCUS);
            return 0;
        case WM_CHAR: {
            if (edit->state.style & ES_READONLY)
                return 0;
            const char character = static_cast<char>(wParam);
            if (character == '\b') {
                if (control.selection_start == control.selection_end &&
                    control.selection_start > 0) {
                    --control.selection_start;
                }
                if (control.selection_start != control.selection_end)
                    replace_selection(window, "", EditChange::deleting);
                return 0;
            }
            if (character == '\r') {
                if (control.multiline)
                    replace_selection(window, "\r\n", EditChange::typing);
                return 0;
            }
            if (static_cast<unsigned char>(character) < 32)
                return 0;
            replace_selection(window, std::string_view(&character, 1), EditChange::typing);
            return 0;
        }
        case WM_KEYDOWN: {
            const bool extend = GetKeyState(VK_SHIFT) < 0;
            const int caret = caret_of(control);
            if (GetKeyState(VK_CONTROL) < 0) {
                // Ctrl+A selects the whole text; Ctrl+Home and Ctrl+End go to its start and end,
                // in every line; Ctrl+Z undoes the last change. Copy, cut and paste are the
                // backend's, which holds the clipboard.
                switch (wParam) {
                    case 'A':
                        end_edit_change(window);
                        control.selection_start = 0;
                        control.selection_end = length;
                        control.caret_at_start = false;
                        notify(window, change_control);
                        return 0;
                    case VK_HOME:
                        move_caret(window, control, 0);
                        return 0;
                    case VK_END:
                        move_caret(window, control, length);
                        return 0;
                    case 'Z':
                        undo_edit(window);
                        return 0;
                    default:
                        break;
                }
            }
            switch (wParam) {
                case VK_LEFT:
                    move_caret(window, control,
                               std::max(0, (extend ? caret : control.selection_start) - 1));
                    return 0;
                case VK_RIGHT:
                    move_caret(window, control,
                               std::min(length, (extend ? caret : control.selection_end) + 1));
                    return 0;
                case VK_HOME:
                    move_caret(window, control, control.multiline ? line_start_at(text, caret) : 0);
                    return 0;
                case VK_END:
                    move_caret(window, control,
                               control.multiline ? line_end_at(text, caret) : length);
                    return 0;
                case VK_UP:
                case VK_DOWN:
                    if (control.multiline)
                        move_caret(window, control, vertical_move(text, caret, wParam == VK_DOWN));
                    return 0;
                case VK_DELETE:
                    if (edit->state.style & ES_READONLY)
                        return 0;
                    if (control.selection_start == control.selection_end &&
                        control.selection_end < length)
                        ++control.selection_end;
                    if (control.selection_start != control.selection_end)
                        replace_selection(window, "", EditChange::deleting);
                    return 0;
                default:
                    return 0;
            }
        }
        case WM_SETTEXT: {
            const char* new_text = reinterpret_cast<const char*>(lParam);
            edit->undo = EditUndo{};
            text = new_text ? new_text : "";
            control.selection_start = control.selection_end = 0;
            control.caret_at_start = false;
            notify(window, change_text | change_control);
            return TRUE;
        }
        case EM_LIMITTEXT:
            control.text_limit = wParam == 0 ? unlimited_text : static_cast<int>(wParam);
            notify(window, change_control);
            return 0;
        case EM_SETSEL: {
            end_edit_change(window);
            // From start to end: the caret goes to the end, which may lie before the start.
            int start = LOWORD(lParam);
            int end = HIWORD(lParam);
            if (start == 0xFFFF) {
                control.selection_start = control.selection_end =
                    std::clamp(caret_of(control), 0, length);
                control.caret_at_start = false;
            } else {
                start = std::min(start, length);
                end = std::min(end, length);
                control.caret_at_start = end < start;
                if (start > end)
                    std::swap(start, end);
                control.selection_start = start;
                control.selection_end = end;
            }
            notify(window, change_control);
            return TRUE;
        }
        case EM_GETSEL:
            return MAKELONG(static_cast<WORD>(control.selection_start),
                            static_cast<WORD>(control.selection_end));
        case EM_REPLACESEL: {
            const char* inserted = reinterpret_cast<const char*>(lParam);
            replace_selection(window, inserted ? inserted : "", EditChange::replacing);
            return 0;
        }
        case EM_CANUNDO:
            return edit->undo.can_undo ? TRUE : FALSE;
        case EM_UNDO:
        case WM_UNDO:
            return undo_edit(window);
        case EM_EMPTYUNDOBUFFER:
            edit->undo = EditUndo{};
            return 0;
        case EM_GETLINECOUNT:
            return 1 + static_cast<LRESULT>(std::count(text.begin(), text.end(), '\n'));
        case WM_PAINT:
            paint_with_colors(window, CTLCOLOR_EDIT);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* control = find_window(window);
    if (!control)
        return 0;
    if (message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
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
    if (!frame && !filled) {
        paint_with_colors(window, CTLCOLOR_STATIC);
        return 0;
    }
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    const HBRUSH brush = CreateSolidBrush(color);
    if (filled) {
        FillRect(dc, &area, brush);
    } else {
        const HPEN pen = CreatePen(PS_SOLID, 1, color);
        const HPEN old_pen = SelectObject(dc, pen);
        const HBRUSH old_brush = SelectObject(dc, HBRUSH(GetStockObject(NULL_BRUSH)));
        Rectangle(dc, area.left, area.top, area.right, area.bottom);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        DeleteObject(pen);
    }
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
}

// FIXME: list and combo boxes hold no items; LB_* and CB_* messages are not implemented.
LRESULT list_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paint_with_colors(window, CTLCOLOR_LISTBOX);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        SetFocus(window);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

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

void ask_control_colors(HWND control, WORD kind) {
    WindowRecord* window = find_window(control);
    if (!window || !window->state.parent)
        return;
    const HDC dc = GetDC(control);
    const LRESULT answer = SendMessage(window->state.parent, WM_CTLCOLOR, dc.value(),
                                       MAKELPARAM(control.value(), kind));
    window = find_window(control);
    if (window) {
        ControlState& state_of_control = window->state.control;
        const HBRUSH brush(static_cast<WORD>(answer));
        const COLORREF background = brush ? brush_color(brush) : state_of_control.background_color;
        const COLORREF text = SetTextColor(dc, 0);
        if (background != state_of_control.background_color ||
            text != state_of_control.text_color) {
            state_of_control.background_color = background;
            state_of_control.text_color = text;
            notify(control, change_control);
        }
    }
    ReleaseDC(control, dc);
}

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
