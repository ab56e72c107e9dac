/*
 * Defines the timer, window and key globals with their values at program start.
 */
#include "app/main_window_globals.h"

namespace morvel {

std::int16_t tick_delay = 10;
std::int16_t retune_countdown = 0;
ScreenRect16 main_window_rect = rect_chosen_by_window_system;
std::int16_t main_window_maximized = 0;
std::int16_t key_handled = 0;

}  // namespace morvel
