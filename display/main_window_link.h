#pragma once
// What the display layer knows of the main window: its system window, which the main window
// sets when it is created. The Boxes View forwards keys and its close box to it, and the
// engine's requests for the main window go there.

#include "platform/win_types.h"

namespace morvel {

extern HWND main_hwnd;  // 0 while there is no main window

// The main window's command that shows or hides the Boxes View ("&View BoxWindow").
inline constexpr WORD view_boxes_window_command = 9;

}  // namespace morvel
