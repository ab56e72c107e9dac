#pragma once
// The engine's process state: the one Life plane and its rule, held in globals, each with its
// start value, and the reset that puts them back there. The main window's view state, which the
// engine reads, has a header of its own (view_state.h); the box index (box_index.h) and the
// step's copy of the plane (step_mirror.h) stand beside their types, which only the engine uses.
// Kept private to their files: the installed EngineUi (engine_ui.cpp), the allocation hooks of
// the tests (engine_heap.cpp, box_records.cpp) and the step's threads and parts
// (step_workers.cpp, next_state_parts.cpp).

#include <cstdint>

namespace morvel {

struct Box;

// The plane (life_plane.h); plane_init allocates the buckets and empties the lists.
// box_hash_size chain heads, newest first; null until plane_init.
extern Box** box_hash;
// Every box in use, newest first, through list_next/list_prev; starts null.
extern Box* box_list;
// Released records, through list_next, reused before the heap; starts null.
extern Box* free_boxes;
// The counters, all starting 0. cell_count is exact after a step only while count_cells is on.
extern uint32_t generation_count;
extern uint32_t box_count;
extern uint32_t cell_count;
// 1: the step counts the live cells. Starts 0.
extern int16_t count_cells;
// Steps a box may stay empty before it is released. Starts 10.
extern uint32_t empty_box_limit;

// The rule (rule_tables.h), B3/S23 at the start.
// Bit n: a dead cell with n live neighbours is born. Starts 8.
extern uint16_t birth_mask;
// Bit n: a live cell with n live neighbours survives. Starts 12.
extern uint16_t survive_mask;
// The lookup tables; null until plane_init allocates them.
extern uint8_t* rule_table;
extern uint8_t* bit_count_table;

// The program's pseudo-random sequence (random_number, plane_operations.h), shared with the
// About box. Starts 1 and is never reseeded.
extern uint32_t random_seed;

// The view state, the rule masks, the seed, the cell counting and the box limit at their start
// values, the console EngineUi installed, the allocation hooks for tests lifted, and the step's
// threads and parts at their defaults. The plane's own blocks and lists stay as they are:
// plane_init and plane_shutdown own them. Tests call it before and after each test, so that no
// value of one test reaches the next.
void reset_engine_globals();

}  // namespace morvel
