#pragma once
// One generation of the whole plane.

#include <cstdint>

namespace morvel {

// Entry b: what a row whose live cells are the set bits of b adds to the neighbour counts
// (eight 4-bit fields) of the rows above and below it: each cell c adds 1 to columns c-1, c, c+1.
extern const uint32_t RowSpreadTable[256];
// The same for the row's own counts: each cell c adds 1 to columns c-1 and c+1 only.
extern const uint32_t SideSpreadTable[256];
// The engine's step spreads no counts; the two tables serve the reference step of its tests.

// Advances the plane by one generation of the current rule. When a box cannot be allocated the
// failure is reported (Stop command, message box) and the step is abandoned; the next step then
// computes a correct generation from the unchanged cells.
void generation_step();

// Advances the plane by `count` generations, as many calls of generation_step would, and returns
// the steps taken: `count`, or fewer when a step fails to allocate a box (that step is reported
// and abandoned as generation_step's would be, counted among those taken, and the run ends
// there). The records are brought up to date once, after the last step, instead of after every
// one: on return they are exactly what generation_step would leave.
uint32_t generation_steps(uint32_t count);

}  // namespace morvel
