#pragma once
// The generation step's compact copy of the plane. The records stay the plane as everyone sees
// it; the mirror holds what the step needs to compute the next cells without reading records:
// each box's cells as 64 bits and its neighbours as small numbers.
//
// Every record carries a mirror index (Box::mirror_index) fixed when its slab is allocated, so
// that a record and its mirror entry find each other without a search; index 0 is never a
// record but the empty box that stands for a missing neighbour. Records of one slab have
// consecutive indices, so walking the indices in order walks the records in address order.
//
// The mirror is a set of parallel arrays (one field of every box per array): the next-state pass
// reads the cells and links of nine boxes per box, and packed arrays keep those few bytes per box
// in cache where whole records would not fit.

#include <cstdint>
#include <string>

#include "engine/box.h"

namespace morvel {

struct StepMirror {
    // By mirror index, 0 .. capacity-1; entry 0 is the empty sentinel (cells 0, no links).
    uint64_t* cells = nullptr;            // as the step last wrote them or found them in the record
    uint64_t* next = nullptr;             // the next-state pass writes here; then the two swap
    uint32_t* up = nullptr;               // mirror indices of the linked neighbours, 0 where the
    uint32_t* down = nullptr;             // record's link is null; kept equal to the records'
    uint32_t* left = nullptr;             // links
    uint32_t* right = nullptr;
    Box** records = nullptr;              // the record of the box in use, null otherwise
    uint32_t* order_position = nullptr;   // where the box stands in `order`
    uint32_t* visits = nullptr;           // scratch of one pass: boxes to visit in list order

    uint32_t* order = nullptr;  // mirror indices of the boxes in use, oldest first; 0 = released
    uint32_t order_size = 0;
    uint32_t holes = 0;     // released boxes still in `order`
    uint32_t capacity = 0;  // mirror indices 0 .. capacity-1 have storage
};

extern StepMirror step_mirror;

inline uint64_t box_cells(const Box* box) {
    return uint64_t{box->cells[0]} | (uint64_t{box->cells[1]} << 32);
}

// Makes room for mirror indices up to `last_index`; false when the memory cannot be had (nothing
// has changed then).
bool reserve_mirror_indices(uint32_t last_index);
// A record taken into use: an empty mirror entry at the end of the creation order.
void mirror_box_created(Box* box);
// A record released: its neighbours lose their links to it, its place in the order is emptied.
void mirror_box_released(Box* box);
// Removes released boxes from the creation order, keeping the order of the others.
void compact_mirror_order();
// Sorts mirror indices into list order (newest box first).
void sort_into_list_order(uint32_t* indices, uint32_t count);
// Every record went back to the heap: the mirror is emptied and its memory released.
void release_mirror();

// Checks the mirror against the records right after a step: the order holds exactly the boxes
// in use, oldest first; every box's mirror cells equal its cells and its mirror links its links.
// Returns "" when all hold, otherwise what is wrong. Allocates nothing.
std::string step_mirror_fault();

}  // namespace morvel
