// The clipboard calls: text only, kept by the backend, which hands it to the desktop.

#include <optional>
#include <string>

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

using namespace platform;

// A second open fails until CloseClipboard, even for the same owner. The text kept from earlier
// reads is dropped, so the first read asks the backend afresh.
BOOL OpenClipboard(HWND owner) {
    CoreState& s = state();
    if (s.clipboard_open)
        return FALSE;
    s.clipboard_open = true;
    s.clipboard_opener = owner;
    s.clipboard_read.reset();
    return TRUE;
}

BOOL CloseClipboard() {
    CoreState& s = state();
    if (!s.clipboard_open)
        return FALSE;
    s.clipboard_open = false;
    s.clipboard_opener = HWND();
    s.clipboard_read.reset();
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!state().clipboard_open)
        return FALSE;
    state().clipboard_read.reset();
    state().backend.set_clipboard_text(std::string());
    return TRUE;
}

BOOL SetClipboardData(UINT format, LPCSTR text) {
    if (!state().clipboard_open || format != CF_TEXT || !text)
        return FALSE;
    // Kept here too, so a read during the same opening gets this text without asking the backend.
    state().clipboard_read = std::string(text);
    state().backend.set_clipboard_text(text);
    return TRUE;
}

// The pointer leads into clipboard_read, so it holds only until the clipboard is emptied, set or
// closed. Repeated reads in one opening use the kept text.
LPCSTR GetClipboardData(UINT format) {
    CoreState& s = state();
    if (!s.clipboard_open || format != CF_TEXT)
        return nullptr;
    if (!s.clipboard_read)
        s.clipboard_read = s.backend.clipboard_text();
    return s.clipboard_read ? s.clipboard_read->c_str() : nullptr;
}

// Works without opening the clipboard; an empty text counts as none.
BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT)
        return FALSE;
    const std::optional<std::string> text = state().backend.clipboard_text();
    return text && !text->empty() ? TRUE : FALSE;
}
