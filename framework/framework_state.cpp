/*
 * Holds the framework's globals and resets them for another program run in the same process. The
 * reset only clears: it deletes no window object and frees no library, so their owners must finish
 * first.
 */
#include "framework/framework_state.h"

#include "framework/dialog.h"
#include "framework/program_exit.h"

namespace morvel {

HINSTANCE instance_handle;
HINSTANCE previous_instance;
std::int16_t show_command = 0;
std::string window_class_name;
WindowObject* main_window = nullptr;
std::int16_t ctl3d_loaded = 0;
HMODULE ctl3d_library;
std::unique_ptr<DialogBinding> dialog_bindings;
Dialog* pending_dialog = nullptr;
std::array<COLORREF, 16> custom_colors = default_custom_colors;

void reset_framework_globals() {
    instance_handle = HINSTANCE{};
    previous_instance = HINSTANCE{};
    show_command = 0;
    window_class_name.clear();
    main_window = nullptr;
    ctl3d_loaded = 0;
    ctl3d_library = HMODULE{};
    // Frees the list's nodes but not the Dialog objects they point to.
    dialog_bindings.reset();
    pending_dialog = nullptr;
    custom_colors = default_custom_colors;
    set_exit_handler(nullptr);
}

}  // namespace morvel
