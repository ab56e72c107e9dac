#pragma once
// The boxes in the order of their mirror indices. Indices are handed out as boxes are created (a
// new box takes an index a released one left, else the next one) and keep their order when the
// step renumbers them, so for a plane made row by row this order goes through the plane close to
// row by row. box_list, newest first, goes through the plane in no order once boxes have been
// released and others created.

#include <cstdint>
#include <span>

#include "engine/box.h"
#include "engine/step_mirror.h"

namespace morvel {

// The records of mirror indices 1 .. step_mirror.used, in that order; null where an index has no
// box. Valid until a box is created or released or the plane is stepped.
inline std::span<Box* const> record_slots() {
    if (step_mirror.used == 0) {
        return {};
    }
    return {step_mirror.records + 1, step_mirror.used};
}

}  // namespace morvel
