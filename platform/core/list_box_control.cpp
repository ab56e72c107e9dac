// The "ListBox" and "ComboBox" classes: for now only a frame that takes the focus.

#include "platform/core/internal/controls.h"
#include "platform/core/internal/core_state.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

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

}  // namespace platform
