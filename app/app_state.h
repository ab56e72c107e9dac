#pragma once
// The program's own process state, each global with its start value, and the reset that puts
// them all back there: the run timer's tuning, the main window's place between runs and its key
// flag, the pattern folders and the Open dialog's choice, the command line's pattern file, the
// benchmark's generation count and the edit history.

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/screen_rect16.h"

namespace morvel {

class EditHistory;

// Milliseconds added to the run timer's period at each re-tune; 0..10000. Starts 10.
extern std::int16_t tick_delay;
// Ticks to let pass before the next re-tune; 0 re-tunes at the next tick. Starts 0.
extern std::int16_t retune_countdown;

// The restored rectangle of the main window (screen coordinates), taken when the window is
// destroyed. left = -32768 with the rest 0 lets the window system choose: the start value.
inline constexpr ScreenRect16 rect_chosen_by_window_system{-32768, 0, 0, 0};
extern ScreenRect16 main_window_rect;
// 1 when the main window was maximized when it was destroyed. Starts 0.
extern std::int16_t main_window_maximized;

// Set by the key-down handler when it recognised the key, so that the digit character that a
// keypad key types next does not also change the scale. Starts 0.
extern std::int16_t key_handled;

// Room for any path the system allows, and its terminator: a pattern folder deeper than a few
// levels is ordinary here, and a path that did not fit could not be opened at all.
inline constexpr std::size_t pattern_path_size = 4096;
// The folder of the last pattern opened, with its trailing '/'; starts empty, until the first
// Open or the settings file.
extern char pattern_dir[pattern_path_size];
// The full path of the last pattern saved; starts empty, until the first Save or the settings
// file.
extern char last_save_file[pattern_path_size];
// 1 when Open clears the plane before it reads ("Clear Life Plane on Load"); off at every start.
extern std::int16_t clear_on_load;

// The pattern file named on the command line ("morvel FILE"), opened at the window's centre once
// the main window is up, as the Open command opens a file. Starts empty: none was named.
extern std::string start_pattern_file;

// The number of generations the Benchmark dialog times: the last count typed, kept between runs
// and in the settings file. Starts 100.
inline constexpr std::int32_t default_benchmark_gens = 100;
extern std::int32_t benchmark_gens;

// The program's undo and redo history (edit_history.h). Starts empty.
extern EditHistory edit_history;

// Puts every global above back to its start value. Tests call it before and after each test,
// so that no value of one test reaches the next.
void reset_app_globals();

}  // namespace morvel
