#pragma once
// A small program of the window system's own, not Morvel: one window with a menu that draws, a
// timer that moves a marker along a track, and a modal settings dialog.
//
// The command line may hold "idle=MS" (no ticking timer; the window closes itself after MS
// milliseconds) or "run=MS" (ticking, closing after MS milliseconds), for measuring.

#include "platform/windows_api.h"

namespace platform_demo {

inline constexpr WORD settings_command = 10;
inline constexpr WORD exit_command = 11;
inline constexpr int label_edit = 101;
inline constexpr int fast_check = 102;
inline constexpr COLORREF marker_color = RGB(255, 0, 0);

extern const ResourceTable demo_resources;

int demo_main(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show);

}  // namespace platform_demo
