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
                                             uint32_t empty_limit, RecordStores stores);

// Called at the start of a step: wakes the workers when the pass will be split (see
// wake_step_workers), so that they are running when it starts.
void prepare_next_states_in_parts(const StepMirror& m);

// The smallest number of mirror indices that the pass splits for the workers, and the groups of
// four indices a part holds at most (by default parts_per_thread parts for each thread). Tests make
// both small to split little planes into many parts. The threshold is measured (the step's time
// on soups at 35 %, 1000 generations, the pass split on 8 threads against none): the pass
// itself gains on every plane, but the link pass and the releases after it, on the calling
// thread, read the records and mirror entries the other cores have just written, and lose more
// than that below some 60 000 boxes (1024 x 1024, 12 000 boxes: 124 -> 158 µs a step;
// 2048 x 2048, 53 000 boxes: 0.53 -> 0.56 s) while they gain above (2400 x 2400, 90 000 boxes:
// 0.79 -> 0.65 s; 2896 x 2896, 131 000 boxes: 1.21 -> 0.93 s).
constexpr uint32_t default_parallel_indices = 65536;
// Parts enough that a thread which starts late or runs slower leaves its share to the others.
constexpr uint32_t parts_per_thread = 4;
constexpr uint32_t default_part_groups = UINT32_MAX;
void set_next_state_parts(uint32_t parallel_indices, uint32_t part_groups);

}  // namespace morvel
