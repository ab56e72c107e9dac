// The "Edit" class: single- and multi-line text with a caret, a selection, a length limit and
// one step of undo.

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/core/internal/controls.h"
#include "platform/core/internal/core_state.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

namespace {

// Holds and edits the text of an edit control: key and character messages move the caret, change
// the selection or replace it. Text changes by typing, deleting and EM_REPLACESEL all go through
// replace_selection, which applies the limit to typing, keeps the undo snapshot and tells the
// backend and the parent. The selection is stored with its start not after its end, and
// caret_at_start says which end the caret is on. Moving the caret ends the current run of changes,
// so that undo takes back one run at a time.
constexpr int unlimited_text = 65535;

// Puts `inserted` in place of the selection, or at the caret when nothing is selected; an empty
// string deletes. It does not check ES_READONLY, which is up to the callers.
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
        // The selected text makes room, as it is about to go. With a limit of 10, 9 characters and
        // 2 of them selected, 7 are kept and 3 more fit.
        const std::size_t room = kept < static_cast<std::size_t>(control.text_limit)
                                     ? static_cast<std::size_t>(control.text_limit) - kept
                                     : 0;
        if (inserted.size() > room) {
            inserted = inserted.substr(0, room);
            if (inserted.empty()) {
                // The parent hears of the limit only when nothing fits at all, and then the
                // selection stays too. Text that fits in part is cut without a notice.
                notify_parent(window, EN_MAXTEXT);
                return;
            }
        }
    }
    EditUndo& undo = edit.undo;
    // A snapshot is taken only when the kind of change differs from the last one, so a run of
    // typed letters is undone in one step. Each EM_REPLACESEL gets a step of its own.
    if (change == EditChange::replacing || change != undo.last) {
        undo = EditUndo{true, change, text, control.selection_start, control.selection_end};
    }
    text.replace(start, end - start, inserted);
    control.selection_start = control.selection_end = static_cast<int>(start + inserted.size());
    control.caret_at_start = false;
    // Notifications come last, when text, selection and undo agree, because the parent may read or
    // change the edit while handling them.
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
    // Swapping instead of copying makes the snapshot hold the undone state, so the next undo works
    // as a redo.
    std::swap(undo.text, edit.state.text);
    std::swap(undo.selection_start, control.selection_start);
    std::swap(undo.selection_end, control.selection_end);
    control.caret_at_start = false;
    // The next edit must take a fresh snapshot, even if it is of the same kind as the one undone.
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
    // A line starts right after the nearest line feed before the position. In "ab\r\ncd", position
    // 5 finds the line feed at 3 and gives 4. Position 0 is handled apart, since the search would
    // otherwise look at the first character itself.
    return position == 0 || before == std::string::npos ? 0 : static_cast<int>(before) + 1;
}
int line_end_at(const std::string& text, int position) {
    // Stops at the CR, so the caret lands before the line break and not inside it.
    const std::size_t end = text.find_first_of("\r\n", static_cast<std::size_t>(position));
    return end == std::string::npos ? static_cast<int>(text.size()) : static_cast<int>(end);
}

// The caret goes to the position; with Shift held the other end of the selection stays.
void move_caret(HWND window, ControlState& control, int position) {
    // Ends the run of changes, so that text typed at the new place is undone separately.
    end_edit_change(window);
    if (GetKeyState(VK_SHIFT) < 0) {
        // The anchor is the end without the caret. With 3 to 7 selected and the caret at 7, moving
        // to 2 keeps 3 and gives 2 to 3 with the caret at the start.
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
        // There is no line below, so the caret stays.
        if (end >= static_cast<int>(text.size()))
            return caret;
        target_start = text[static_cast<std::size_t>(end)] == '\r' ? end + 2 : end + 1;
    } else {
        if (start == 0)
            return caret;
        // start - 2 is the CR that ends the line above, so the search from there finds that line's
        // start, even when the line is empty.
        target_start = line_start_at(text, start - 2 < 0 ? 0 : start - 2);
    }
    target_start = std::min(target_start, static_cast<int>(text.size()));
    // A shorter line stops the caret at its end. In "abcd\r\nef", Down from position 3 aims at 6 +
    // 3 = 9 and ends at 8. The column is not remembered for the next move.
    return std::min(target_start + column, line_end_at(text, target_start));
}

}  // namespace

LRESULT edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* edit = find_window(window);
    if (!edit)
        return 0;
    ControlState& control = edit->state.control;
    std::string& text = edit->state.text;
    const int length = static_cast<int>(text.size());
    switch (message) {
        case WM_CREATE:
            // These flags are read from the style once, at creation; ES_READONLY is looked up at
            // each use instead.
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
                // With nothing selected, Backspace first selects the character before the caret
                // and then deletes like any selection. At the start of the text nothing happens.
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
            // Control characters are not text. The unsigned cast keeps characters from 128 up,
            // which would be negative as signed chars.
            if (static_cast<unsigned char>(character) < 32)
                return 0;
            replace_selection(window, std::string_view(&character, 1), EditChange::typing);
            return 0;
        }
        case WM_KEYDOWN: {
            const bool extend = GetKeyState(VK_SHIFT) < 0;
            const int caret = caret_of(control);
            // Ctrl with a key not listed here goes on to the plain handling below, so Ctrl+Left
            // moves like Left.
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
                    // Without Shift the move starts from the selection's near edge: with 3 to 7
                    // selected, Left goes to 2 and Right to 8. With Shift it starts from the
                    // caret.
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
                    // Like Backspace, but widening the empty selection to the right; at the end of
                    // the text there is nothing to delete.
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
            // Setting the text discards the undo step and sends no EN_CHANGE. The length limit is
            // not applied either.
            edit->undo = EditUndo{};
            text = new_text ? new_text : "";
            control.selection_start = control.selection_end = 0;
            control.caret_at_start = false;
            notify(window, change_text | change_control);
            return TRUE;
        }
        case EM_LIMITTEXT:
            // 0 restores the largest limit. Text that is already longer is kept; the limit only
            // holds back further typing.
            control.text_limit = wParam == 0 ? unlimited_text : static_cast<int>(wParam);
            notify(window, change_control);
            return 0;
        case EM_SETSEL: {
            end_edit_change(window);
            // From start to end: the caret goes to the end, which may lie before the start.
            int start = LOWORD(lParam);
            int end = HIWORD(lParam);
            // A start of 0xFFFF (-1 as a 16-bit value) removes the selection and leaves the caret
            // where it is.
            if (start == 0xFFFF) {
                control.selection_start = control.selection_end =
                    std::clamp(caret_of(control), 0, length);
                control.caret_at_start = false;
            } else {
                // Positions beyond the text are cut to its length, so 0 to 0xFFFF selects
                // everything.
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
            // This path checks neither the length limit nor ES_READONLY. A null pointer counts as
            // empty text and deletes the selection.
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
            // Counts line feeds, so an empty text has one line and a text that ends with a break
            // has an empty last line.
            return 1 + static_cast<LRESULT>(std::count(text.begin(), text.end(), '\n'));
        case WM_PAINT:
            paint_with_colors(window, CTLCOLOR_EDIT);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace platform
