#pragma once
// The step's next-state pass: every box's next cells from the mirror's cells and links alone,
// written back into the records as they are found.

#include <cstdint>

#include "engine/next_cells.h"
#include "engine/step_mirror.h"

namespace morvel {

struct NextStateTotals {
    uint32_t cells;     // live cells after the step (0 unless counting)
    uint32_t released;  // boxes due for release, listed in m.visits
};

// For every mirror index 1..last: computes the next cells from m.cells and the links into
// m.next, and for a box in use writes the record (old cells, cells, empty steps) and lists it in
// m.visits when it is due for release. Indices not in use compute 0 from their empty entries.
// Four boxes at a time with AVX2 where the processor has it, otherwise with the compiler's
// portable vectors (two SSE2 halves on x86-64). The caller swaps m.cells and m.next afterwards.
NextStateTotals compute_next_states(const StepMirror& m, uint32_t last, const NextCellsRule& rule,
                                    bool counting, uint32_t empty_limit);

}  // namespace morvel
