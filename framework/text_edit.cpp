/*
 * Keeps the text exchanged with a dialog's edit control within a fixed length that includes the
 * terminator. Every call goes through the parent handle and control id, so the dialog's window
 * must exist before the object is made.
 */
#include "framework/text_edit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win_dialogs.h"
#include "platform/win_messages.h"

namespace morvel {

TextEdit::TextEdit(Dialog* dialog, WORD id, const char* initial_text, WORD length)
    : WindowObject(dialog), control_id(id), max_length(length) {
    hwnd = GetDlgItem(parent_hwnd, control_id);
    SetDlgItemText(parent_hwnd, control_id, initial_text != nullptr ? initial_text : "");
    // A length of 10 allows 9 typed characters; the test for 0 keeps the subtraction from wrapping
    // to 65535.
    const WORD typed_limit = max_length > 0 ? static_cast<WORD>(max_length - 1) : 0;
    SendDlgItemMessage(parent_hwnd, control_id, EM_LIMITTEXT, typed_limit, 0);
}

int TextEdit::get_text(std::span<char> buffer) const {
    const auto size = static_cast<int>(std::min<std::size_t>(buffer.size(), max_length));
    if (size == 0) {
        return 0;
    }
    return GetDlgItemText(parent_hwnd, control_id, buffer.data(), size);
}

void TextEdit::append_text(const char* text) {
    // At least one zeroed byte, so that the data is a terminated string even when get_text()
    // copies nothing.
    std::vector<char> current(std::max<std::size_t>(max_length, 1), '\0');
    get_text(current);
    std::string combined(current.data());
    combined += text != nullptr ? text : "";
    if (max_length > 0 && combined.size() > static_cast<std::size_t>(max_length - 1)) {
        combined.resize(max_length - 1);
    }
    SetDlgItemText(parent_hwnd, control_id, combined.c_str());
}

}  // namespace morvel
