/*
 * Assigns start values to globals defined elsewhere; each literal here must equal the initializer
 * at that variable's definition, or a reset would differ from a fresh start.
 */
#include "app/app_globals.h"

#include <algorithm>
#include <iterator>

#include "app/benchmark_dialog.h"
#include "app/edit_history.h"
#include "app/main_window_globals.h"
#include "app/pattern_paths.h"
#include "app/start_pattern.h"

namespace morvel {

void reset_app_globals() {
    tick_delay = 10;
    retune_countdown = 0;
    main_window_rect = rect_chosen_by_window_system;
    main_window_maximized = 0;
    key_handled = 0;
    // Clears the whole array, so no tail of a longer path stays behind.
    std::fill(std::begin(pattern_dir), std::end(pattern_dir), '\0');
    std::fill(std::begin(last_save_file), std::end(last_save_file), '\0');
    clear_on_load = 0;
    start_pattern_file.clear();
    benchmark_gens = default_benchmark_gens;
    edit_history.clear();
}

}  // namespace morvel
