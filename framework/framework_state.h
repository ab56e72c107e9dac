#pragma once
// The framework's process state, one set for the one running copy of the program, each global
// with its start value, and the reset that puts them all back there.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/win_types.h"

namespace morvel {

class Dialog;
struct DialogBinding;
class WindowObject;

// Given at start; passed to every resource load and window and dialog creation. Starts 0.
extern HINSTANCE instance_handle;
// Given at start; 0 for the first copy of the program. Starts 0.
extern HINSTANCE previous_instance;
// Given at start, then replaced by the main window's constructor. Starts 0.
extern std::int16_t show_command;
// The name of the one window class; set and cleared by Application. Starts empty.
extern std::string window_class_name;
// The main window object, owned and deleted by Application. Its destruction ends the loop.
// Starts null.
extern WindowObject* main_window;
// 1 when the 3D-controls library was loaded, which is then ctl3d_library. Both start 0.
extern std::int16_t ctl3d_loaded;
extern HMODULE ctl3d_library;

// The open dialog boxes and their objects (dialog.h), newest first. Starts empty.
extern std::unique_ptr<DialogBinding> dialog_bindings;
// The dialog object whose dialog box is being created and is not yet bound. Starts null.
extern Dialog* pending_dialog;

// The colour chooser's 16 custom colours, read and updated in place by every choose_color;
// they start as default_custom_colors at every start of the program and are never saved.
inline constexpr std::array<COLORREF, 16> default_custom_colors = {
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),   RGB(0, 0, 255),
    RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),
    RGB(127, 0, 0),   RGB(0, 127, 0),   RGB(127, 127, 0),   RGB(0, 0, 127),
    RGB(127, 0, 127), RGB(0, 127, 127), RGB(127, 127, 127), RGB(0, 0, 0),
};
extern std::array<COLORREF, 16> custom_colors;

// Puts every global above back to its start value and the exit handler to plain process exit
// (program_exit.h). Tests call it before and after each program, with no window left that a
// global could point to.
void reset_framework_globals();

}  // namespace morvel
