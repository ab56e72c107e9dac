#pragma once
// The writers' walk over the plane's live cells.

#include <cstdint>

#include "engine/box.h"
#include "engine/life_plane.h"

namespace morvel {

// The live cells of the boxes that ended the last step alive, in box-list order and within a box
// column by column.
template <typename Visit>
void for_each_live_cell(Visit visit) {
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        if (box->empty_gens != 0) {
            continue;
        }
        for (unsigned col = 0; col < 8; ++col) {
            for (unsigned row = 0; row < 8; ++row) {
                if (box_test_bit(box, col, row)) {
                    visit(box->x + col, box->y + row);
                }
            }
        }
    }
}

}  // namespace morvel
