#pragma once
// The process state that the framework keeps for the one running copy of the program.

#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace morvel {

class WindowObject;

// Given at start; passed to every resource load and window and dialog creation.
extern HINSTANCE instance_handle;
// Given at start; 0 for the first copy of the program.
extern HINSTANCE previous_instance;
// Given at start, then replaced by the main window's constructor.
extern std::int16_t show_command;
// The name of the one window class; set and cleared by Application.
extern std::string window_class_name;
// The main window object, owned and deleted by Application. Its destruction ends the loop.
extern WindowObject* main_window;
// 1 when the 3D-controls library was loaded, which is then ctl3d_library.
extern std::int16_t ctl3d_loaded;
extern HMODULE ctl3d_library;

// Puts every global of the framework back to its start value, these above and those of the
// dialogs, the colour chooser and the exit handler (plain process exit). Tests call it before
// and after each program, with no window left that a global could point to.
void reset_framework_globals();

}  // namespace morvel
