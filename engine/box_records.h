#pragma once
// Where Box records come from. A record in use or on free_boxes lives in a slab: one heap block
// holding a run of records. When free_boxes is empty a new slab is allocated and all its records,
// zeroed, are pushed onto free_boxes; records go back to the heap only all at once, slab by slab,
// in release_all_box_records. So a plane that grows and shrinks never calls the heap per box.

#include <cstdint>

#include "engine/box.h"

namespace morvel {

// Pops the head of free_boxes, refilling it with a slab first when it is empty. Throws
// Exception("create(): malloc error") when the record limit is reached or the heap is exhausted;
// nothing has changed then.
Box* take_box_record();

// Frees every slab, so every record in use or on free_boxes; sets free_boxes to null.
void release_all_box_records();

// Records allocated from the heap since the last release_all_box_records.
uint32_t box_records_allocated();

// For tests: at most `limit` records are ever allocated from the heap until the limit is changed
// (release_all_box_records does not lift it). unlimited_box_records lifts it.
constexpr uint32_t unlimited_box_records = UINT32_MAX;
void set_box_record_limit(uint32_t limit);

}  // namespace morvel
