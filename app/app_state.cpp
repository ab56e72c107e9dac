/*
 * Defines the process-wide variables and restores them on request. Start values stand both in the
 * initializers and in the reset, so changing or adding a variable means editing both places.
 */
#include "app/app_state.h"

#include <algorithm>
#include <iterator>

#include "app/edit_history.h"

namespace morvel {

std::int16_t tick_delay = 10;
std::int16_t retune_countdown = 0;
ScreenRect16 main_window_rect = rect_chosen_by_window_system;
std::int16_t main_window_maximized = 0;
std::int16_t key_handled = 0;
char pattern_dir[pattern_path_size] = "";
char last_save_file[pattern_path_size] = "";
std::int16_t clear_on_load = 0;
std::string start_pattern_file;
std::int32_t benchmark_gens = default_benchmark_gens;
// Needs the complete class from edit_history.h, since app_state.h only forward-declares it.
EditHistory edit_history;

void reset_app_globals() {
    tick_delay = 10;
    retune_countdown = 0;
    main_window_rect = rect_chosen_by_window_system;
    main_window_maximized = 0;
    key_handled = 0;
    // Zeroes all 4096 bytes, as the "" initializer does, not just the first.
    std::fill(std::begin(pattern_dir), std::end(pattern_dir), '\0');
    std::fill(std::begin(last_save_file), std::end(last_save_file), '\0');
    clear_on_load = 0;
    start_pattern_file.clear();
    benchmark_gens = default_benchmark_gens;
    edit_history.clear();
}

}  // namespace morvel
