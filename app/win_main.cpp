/*
 * Puts the launch arguments into shared state, then runs life_main, which takes no parameters, and
 * returns its result.
 */
#include "app/win_main.h"

#include "app/app_state.h"
#include "app/life_app.h"
#include "framework/framework_state.h"

namespace morvel {

// A null command line becomes "", so start_pattern_file is never set to null here.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    start_pattern_file = command_line != nullptr ? command_line : "";
    instance_handle = instance;
    previous_instance = previous;
    show_command = static_cast<std::int16_t>(show);
    return life_main();
}

}  // namespace morvel
