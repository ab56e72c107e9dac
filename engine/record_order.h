#pragma once
// The records in the order of their mirror indices. Records of one slab have consecutive
// indices, so this order goes through each slab in address order; and a plane made row by row
// takes its records in that order, so it also goes through the plane close to row by row.
// box_list, newest first, goes through memory in no order once boxes have been released and
// their records reused.

#include <cstdint>
#include <span>

#include "engine/box.h"
#include "engine/box_records.h"
#include "engine/step_mirror.h"

namespace morvel {

// The records of mirror indices 1 .. box_records_allocated(), in that order; null where a record
// is not in use. Valid until a box is created or released.
inline std::span<Box* const> record_slots() {
    const uint32_t allocated = box_records_allocated();
    if (allocated == 0) {
        return {};
    }
    return {step_mirror.records + 1, allocated};
}

}  // namespace morvel
