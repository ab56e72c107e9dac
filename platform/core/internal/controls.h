#pragma once
// What the files of the built-in control classes share: the window procedures of the classes,
// registered by register_system_classes, and the notifications and colours every control uses.

#include "platform/win_types.h"

namespace platform {

// WM_COMMAND with the control's id and CODE, sent to the control's parent.
void notify_parent(HWND control, WORD code);
// Validates the control's update region and asks its parent for the colours of KIND
// (WM_CTLCOLOR); the backend draws the control itself.
void paint_with_colors(HWND window, WORD kind);

LRESULT button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT list_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
