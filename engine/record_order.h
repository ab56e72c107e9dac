#pragma once
// Every box in use in the order of its record's mirror index. Records of one slab have
// consecutive indices, so the walk goes through each slab in address order; and a plane made row
// by row takes its records in that order, so the walk also goes through the plane close to row by
// row. box_list, newest first, goes through memory in no order once boxes have been released and
// their records reused.

#include <cstdint>

#include "engine/box.h"
#include "engine/box_records.h"
#include "engine/step_mirror.h"

namespace morvel {

// Calls visit(box) once for every box in use. visit must not create or release boxes.
template <typename Visit>
void for_each_box_in_record_order(Visit&& visit) {
    Box* const* const records = step_mirror.records;
    const uint32_t last = box_records_allocated();
    for (uint32_t index = 1; index <= last; ++index) {
        if (Box* box = records[index]) {
            visit(box);
        }
    }
}

}  // namespace morvel
