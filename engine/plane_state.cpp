/*
 * Copies the boxes in use into a vector and rebuilds the plane from it. Capturing only reads the
 * plane; restoring empties it, then creates and fills the boxes in vector order.
 */
#include "engine/plane_state.h"

#include <bit>

#include "engine/life_plane.h"
#include "engine/plane_operations.h"

namespace morvel {

PlaneState capture_plane_state() {
    PlaneState state;
    state.boxes.resize(box_count);
    std::size_t next = box_count;
    for (const Box* box = box_list; box != nullptr && next > 0; box = box->list_next) {
        // The list runs newest first, so filling starts at the back: of three boxes, the first
        // visited goes to index 2.
        state.boxes[--next] = {box->x, box->y, {box->cells[0], box->cells[1]}, box->empty_gens};
    }
    state.generation_count = generation_count;
    state.cell_count = cell_count;
    return state;
}

bool restore_plane_state(const PlaneState& state) {
    clear_plane();
    generation_count = state.generation_count;
    try {
        for (const BoxState& kept : state.boxes) {
            Box* box = create_box(kept.x, kept.y, box_hash_bucket(kept.x, kept.y));
            box->cells[0] = kept.cells[0];
            box->cells[1] = kept.cells[1];
            box->empty_gens = kept.empty_gens;
            note_box_edited(box);
            // Keeps the count right for the boxes made so far, in case a later create_box throws.
            cell_count +=
                static_cast<uint32_t>(std::popcount(kept.cells[0]) + std::popcount(kept.cells[1]));
        }
    } catch (const Exception& error) {
        report_allocation_failure(error);
        return false;
    }
    // The count kept may be stale (counting was off), and stays as it was.
    cell_count = state.cell_count;
    return true;
}

}  // namespace morvel
