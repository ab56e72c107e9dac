#pragma once
// The main window's globals that other parts of the program read or store: the run timer's
// tuning, the window's place between runs, and the key-down flag of the keyboard.

#include <cstdint>

#include "display/screen_rect16.h"

namespace morvel {

// Milliseconds added to the run timer's period at each re-tune; 0..10000.
extern std::int16_t tick_delay;
// Ticks to let pass before the next re-tune; 0 re-tunes at the next tick.
extern std::int16_t retune_countdown;

// The restored rectangle of the main window (screen coordinates), taken when the window is
// destroyed. left = -32768 with the rest 0 lets the window system choose: the start value.
inline constexpr ScreenRect16 rect_chosen_by_window_system{-32768, 0, 0, 0};
extern ScreenRect16 main_window_rect;
// 1 when the main window was maximized when it was destroyed.
extern std::int16_t main_window_maximized;

// Set by the key-down handler when it recognised the key, so that the digit character that a
// keypad key types next does not also change the scale.
extern std::int16_t key_handled;

// The run timer of the main window.
constexpr unsigned run_timer_id = 1;
// A re-tune comes on every 21st tick.
constexpr std::int16_t retune_interval = 20;

}  // namespace morvel
