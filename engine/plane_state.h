#pragma once
// A copy of the plane that can be put back exactly: every box in use with its cells and its
// count of empty steps, in the order in which the boxes were made, and the counters. The links
// and neighbour counts are not kept: the step makes them again from the cells.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvel {

// 20 bytes a box: the origin, the cells in the layout of Box::cells, and Box::empty_gens.
struct BoxState {
    uint32_t x;
    uint32_t y;
    uint32_t cells[2];
    uint32_t empty_gens;
};

struct PlaneState {
    std::vector<BoxState> boxes;  // oldest first, so that putting them back in order remakes
                                  // box_list and every hash chain in their order
    uint32_t generation_count = 0;
    uint32_t cell_count = 0;

    // What the copy holds on the heap, in bytes.
    std::size_t memory_bytes() const { return boxes.capacity() * sizeof(BoxState); }
};

PlaneState capture_plane_state();
// Empties the plane and makes it again as the copy says; every box is marked changed, so that
// the next paint_changed draws it. Returns false when a box could not be allocated: the failure
// has then been reported and the plane holds what could be made.
bool restore_plane_state(const PlaneState& state);

}  // namespace morvel
