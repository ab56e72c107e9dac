#pragma once
// The step's next-state pass: every box's next cells from the mirror's cells and links alone,
// written back into the records where they changed (or, inside a run of steps, left for the run
// to write back at its end), and the lists of the next step made on the way.

#include <cstdint>

#include "engine/next_cells.h"
#include "engine/step_mirror.h"

namespace morvel {

// The forms of the pass, narrowest first. The step uses the widest the processor has, unless
// told otherwise; all give the same result.
enum class NextStateForm : uint8_t {
    portable,  // four boxes, each box's neighbours loaded one by one
    avx2,      // the same with AVX2
    avx512,    // eight boxes, the neighbours of the eight gathered a vector at a time
};
NextStateForm widest_next_state_form();
// The form the pass takes from now on, at most the widest (so that the tests run each).
void use_next_state_form(NextStateForm form);

// Whether the pass stores into the records what changed, or leaves the records alone, for a run
// of steps that writes them all back at its end.
enum class RecordStores : uint8_t { through, deferred };

struct NextStateTotals {
    uint32_t cells;     // live cells after the step (0 unless counting)
    uint32_t released;  // boxes due for release, listed at the top of m.visits
};

// For every mirror index 1..last, in groups of four (the mirror has room for the last group):
// computes the next cells from m.cells and the links into m.old_cells, updates the mirror's
// empty steps, and stores the old cells, cells and empty steps into the records of a group when
// any of them changes for any box of the group (with RecordStores::deferred, stores nothing into
// the records). A box in use whose next cells
// lack a link goes on the link list, which is made anew (m.link_count, the marks); a box due for
// release is listed at the top of m.visits, the last one at m.visits[m.capacity - 1]. Indices not
// in use compute 0 from their empty entries. Eight boxes at a time with AVX-512 where the
// processor has it, four with AVX2, otherwise four with the compiler's portable vectors (two SSE2
// halves on x86-64); see NextStateForm. The caller swaps m.cells and m.old_cells afterwards.
// The pass over a range of groups of four indices, first_group .. end_group-1 (indices 4g+1 ..
// 4g+4): as compute_next_states, except that the boxes lacking a link are written up from
// `links` and those due for release down from `released_end`, and the link count is returned
// instead of set. Ranges that do not overlap may be computed at once on different threads: each
// writes only its own indices' entries and records.
struct GroupRange {
    uint32_t first_group;
    uint32_t end_group;
    uint32_t* links;
    uint32_t* released_end;
};
struct NextStateGroupTotals {
    uint32_t cells;  // without counting, 0
    uint32_t link_count;
    uint32_t released_count;
};
NextStateGroupTotals compute_next_state_groups(const StepMirror& m, const GroupRange& range,
                                               const NextCellsRule& rule, bool counting,
                                               uint32_t empty_limit, RecordStores stores);

NextStateTotals compute_next_states(StepMirror& m, uint32_t last, const NextCellsRule& rule,
                                    bool counting, uint32_t empty_limit, RecordStores stores);

// Brings the records of the boxes at mirror indices first .. end-1 up to the mirror's cells, old
// cells and empty steps. Ranges that do not overlap may be written back at once on different
// threads.
void write_back_records(const StepMirror& m, uint32_t first, uint32_t end);

}  // namespace morvel
