/*
 * Resets the engine's settings and test hooks through plain assignments and the setters of the
 * files that hold them privately.
 */
#include "engine/engine_state.h"

#include "engine/box_records.h"
#include "engine/engine_heap.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/next_state_parts.h"
#include "engine/next_state_pass.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "engine/step_workers.h"
#include "engine/view_state.h"

namespace morvel {

void reset_engine_globals() {
    set_engine_ui(nullptr);
    view_x = start_view_origin;
    view_y = start_view_origin;
    scale_shift = 3;
    client_width = 0;
    client_height = 0;
    // Bit 3 alone gives 8, and bits 2 and 3 give 4 + 8 = 12. Only the masks change here;
    // rule_table, which the step follows, keeps its entries.
    birth_mask = 8;
    survive_mask = 12;
    empty_box_limit = 10;
    count_cells = 0;
    random_seed = 1;
    set_box_record_limit(unlimited_box_records);
    set_heap_failure_after(-1);
    set_step_threads(default_step_threads());
    set_next_state_parts(default_parallel_indices, default_part_groups);
    use_next_state_form(widest_next_state_form());
}

}  // namespace morvel
