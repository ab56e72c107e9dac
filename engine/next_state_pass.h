#pragma once
// The step's next-state pass: every box's next cells from the mirror's cells and links alone,
// written back into the records where they changed, and the lists of the next step made on the
// way.

#include <cstdint>

#include "engine/next_cells.h"
#include "engine/step_mirror.h"

namespace morvel {

struct NextStateTotals {
    uint32_t cells;     // live cells after the step (0 unless counting)
    uint32_t released;  // boxes due for release, listed at the top of m.visits
};

// For every mirror index 1..last, in groups of four (the mirror has room for the last group):
// computes the next cells from m.cells and the links into m.old_cells, updates the mirror's
// empty steps, and stores the old cells, cells and empty steps into the records of a group when
// any of them changes for any box of the group. A box in use whose next cells
// lack a link goes on the link list, which is made anew (m.link_count, the marks); a box due for
// release is listed at the top of m.visits, the last one at m.visits[m.capacity - 1]. Indices not
// in use compute 0 from their empty entries. Four boxes at a time with AVX2 where the processor
// has it, otherwise with the compiler's portable vectors (two SSE2 halves on x86-64). The caller
// swaps m.cells and m.old_cells afterwards.
NextStateTotals compute_next_states(StepMirror& m, uint32_t last, const NextCellsRule& rule,
                                    bool counting, uint32_t empty_limit);

}  // namespace morvel
