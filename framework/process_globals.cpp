/*
 * Defines the framework's process state, starting empty, null or zero throughout.
 */
#include "framework/process_globals.h"

namespace morvel {

HINSTANCE instance_handle;
HINSTANCE previous_instance;
std::int16_t show_command = 0;
std::string window_class_name;
WindowObject* main_window = nullptr;
std::int16_t ctl3d_loaded = 0;
HMODULE ctl3d_library;

}  // namespace morvel
