// A window's text: its caption, or the text of a control.

#include <algorithm>

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

using namespace platform;

void SetWindowText(HWND window, LPCSTR text) {
    // A null text is sent as an empty string, so WM_SETTEXT carries a real pointer either way.
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND window, LPSTR buffer, int max_count) {
    if (!buffer || max_count <= 0)
        return 0;
    // Terminated before sending, so the caller reads an empty string if the message writes
    // nothing.
    buffer[0] = '\0';
    // The count is capped at 65535, so a larger max_count is passed as 0xFFFF.
    return static_cast<int>(SendMessage(window, WM_GETTEXT,
                                        static_cast<WPARAM>(std::min(max_count, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}
