#include "app/win_main.h"

#include "app/life_app.h"
#include "framework/process_globals.h"

namespace morvel {

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    instance_handle = instance;
    previous_instance = previous;
    show_command = static_cast<std::int16_t>(show);
    return life_main();
}

}  // namespace morvel
