#pragma once
// The next-state pass split into parts of the mirror for the step's workers (step_workers.h)
// when the plane is big enough to pay for them; on a small plane, the pass on the calling
// thread alone.

#include <cstdint>

#include "engine/next_cells.h"
#include "engine/next_state_pass.h"
#include "engine/step_mirror.h"

namespace morvel {

// compute_next_states, with the same results in the same places: every part writes its own
// indices and records, and lists the boxes that lack a link and those due for release into its
// own stretch of scratch space; the lists are then joined part by part, in index order, as one
// thread makes them.
NextStateTotals compute_next_states_in_parts(StepMirror& m, uint32_t last,
                                             const NextCellsRule& rule, bool counting,
                                             uint32_t empty_limit);

// Called at the start of a step: wakes the workers when the pass will be split (see
// wake_step_workers), so that they are running when it starts.
void prepare_next_states_in_parts(const StepMirror& m);

// The smallest number of mirror indices that the pass splits for the workers, and the groups of
// four indices a part holds at most (by default parts_per_thread parts for each thread). Tests make
// both small to split little planes into many parts. The threshold is measured: while the mirror
// fits in one core's caches (a 2048 x 2048 soup of 53 000 boxes is 10 % slower on 8 threads than on
// one, a 1448 x 1448 soup of 27 000 boxes 20 %), the other cores' loads of the lines it holds cost
// more than their share of the work saves; the 4096 x 4096 soup of 180 000 to 263 000 boxes is
// 30 % faster on 8 threads.
constexpr uint32_t default_parallel_indices = 131072;
// Parts enough that a thread which starts late or runs slower leaves its share to the others.
constexpr uint32_t parts_per_thread = 4;
constexpr uint32_t default_part_groups = UINT32_MAX;
void set_next_state_parts(uint32_t parallel_indices, uint32_t part_groups);

}  // namespace morvel
