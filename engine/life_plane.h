#pragma once
// The Life plane: every box in use, found through a hash of its origin and listed newest first,
// the records kept for reuse, and the plane's counters. One plane, held in globals
// (engine_state.h).

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/box.h"
#include "engine/box_index.h"
#include "engine/engine_state.h"

namespace morvel {

// The engine's one error: a Box record that cannot be allocated. Holds a constant text.
struct Exception {
    const char* text;
};

constexpr const char* box_allocation_error = "create(): malloc error";

constexpr unsigned box_hash_size = 16384;

// Bucket of the box holding (x, y): bits 3..9 of the column choose a group of 128 buckets and
// bits 3..9 of the row the bucket within it.
inline unsigned box_hash_bucket(uint32_t x, uint32_t y) {
    return ((x >> 3) & 127) * 128 + ((y >> 3) & 127);
}

// Allocates the bucket array and the rule tables and empties the plane; on failure shows
// "Unable to allocate memory" and ends the program with status -1.
void plane_init();
void plane_shutdown();
void free_all_boxes();

// The box whose origin is (origin_x, origin_y), both multiples of 8; null when there is none.
// Found through the box index (box_index.h), not the hash chains, so that it costs the same
// whatever the pattern's shape.
Box* find_box_at_origin(uint32_t origin_x, uint32_t origin_y);

// Every box in use, null where a place holds none, in the order the generation step keeps its
// copy of them: a created box takes the place a released one left, else the next one, and the
// step closes the gaps keeping the order. So for a plane made row by row this order goes through
// the plane close to row by row and through memory in one direction, where box_list, newest
// first, goes through both in no order once boxes have been released and others created. Valid
// until a box is created or released or the plane is stepped.
std::span<Box* const> boxes_in_memory_order();

Box* find_box(uint32_t x, uint32_t y);
Box* find_or_create_box(uint32_t x, uint32_t y);                         // may throw Exception
Box* create_box(uint32_t origin_x, uint32_t origin_y, unsigned bucket);  // may throw Exception
void release_box(Box* box);
// The same for the box at this mirror index (step_mirror.h), whose origin and links the step's
// copy gives: the record's first line is not read.
void release_box_at(uint32_t mirror_index);

int test_cell(uint32_t x, uint32_t y);
// 0 on success; 1 when a box cannot be allocated (the failure has already been reported).
int set_cell(uint32_t x, uint32_t y);
void clear_cell(uint32_t x, uint32_t y);
// Makes the cells of `cells` (bit 8 r + c: column c, row r) live in the box, with every effect
// that set_cell on each of them in turn has on a box that exists: empty_gens 0, cell_count up
// by the cells that were dead, the box noted. `cells` is not 0.
void set_box_cells(Box* box, uint64_t cells);

// Shows the allocation failure the way set_cell and the generation step do: Stop command to the
// main window, then a message box owned by it.
void report_allocation_failure(const Exception& error);

}  // namespace morvel
