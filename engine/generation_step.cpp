#include "engine/generation_step.h"

#include <utility>

#include "engine/box.h"
#include "engine/box_records.h"
#include "engine/life_plane.h"
#include "engine/next_state_pass.h"
#include "engine/rule_tables.h"
#include "engine/step_mirror.h"

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

// How one generation is computed. The records are what everyone sees; the step keeps its own
// copy of the cells and links (step_mirror.h) and runs four passes:
//   scan       in record order: reads every record's cells into the mirror (so an edit made
//              between steps, by any means, is seen) and lists the boxes whose edge cells lack a
//              linked neighbour;
//   link       the listed boxes in list order: creates and links the neighbours exactly as the
//              plain two-pass step would, so the list, the hash chains and the links come out the
//              same (boxes are created only here, and only here can the step fail);
//   next state in record order: each box's next cells, bit-sliced from its own cells and its
//              eight neighbours' in the mirror (next_cells.h, next_state_pass.h), into the
//              mirror's second cell array, and written back into its record (old cells, cells,
//              empty steps); the boxes due for release are listed. The two cell arrays then
//              swap;
//   release    the listed boxes in list order, so the free list comes out the same.
// What makes this the plain step's result: after the link pass every box that holds a live cell
// next to a box's edge or corner is linked to that box directly or through the orthogonal
// neighbour on its way (the plain step creates exactly those links to spread its counts), so the
// compute sees every live neighbour; a box that does not exist has no cells and gets no births,
// as in the plain step; and releases, which only remove boxes that are empty and stay empty, are
// done after all next states are known, in the plain step's order. No count accumulators are
// used: they stay zero, also after a failed allocation.

namespace morvel {

namespace {

constexpr uint32_t left_column_cells = 0x01010101;
constexpr uint32_t right_column_cells = 0x80808080;

// The links of the link pass. The mirror's link is read first: when it is set the record's is too
// and nothing else is needed. Otherwise the record's link decides, and only then is the neighbour
// found or created. Each creation sets the new link pair in both boxes, records and mirror, before
// anything else can throw, so that the links stay paired when a later creation fails.
using Side = Box* Box::*;
using MirrorSide = uint32_t* StepMirror::*;

struct Direction {
    Side side;
    Side opposite;
    MirrorSide mirror_side;
    MirrorSide mirror_opposite;
    uint32_t dx;
    uint32_t dy;
};

constexpr Direction up{&Box::up, &Box::down, &StepMirror::up, &StepMirror::down, 0, ~7u};
constexpr Direction down{&Box::down, &Box::up, &StepMirror::down, &StepMirror::up, 0, 8};
constexpr Direction left{&Box::left, &Box::right, &StepMirror::left, &StepMirror::right, ~7u, 0};
constexpr Direction right{&Box::right, &Box::left, &StepMirror::right, &StepMirror::left, 8, 0};

[[gnu::noinline]] uint32_t link_slowly(uint32_t index, const Direction& d) {
    Box* box = step_mirror.records[index];
    Box* neighbour = box->*d.side;
    if (neighbour == nullptr) {
        neighbour = find_or_create_box(box->x + d.dx, box->y + d.dy);
        box->*d.side = neighbour;
        neighbour->*d.opposite = box;
    }
    // Creation may have grown the mirror: nothing of it is held across the call.
    (step_mirror.*d.mirror_side)[index] = neighbour->mirror_index;
    (step_mirror.*d.mirror_opposite)[neighbour->mirror_index] = index;
    return neighbour->mirror_index;
}

inline uint32_t linked(uint32_t index, const Direction& d) {
    const uint32_t neighbour = (step_mirror.*d.mirror_side)[index];
    return neighbour != 0 ? neighbour : link_slowly(index, d);
}

// The neighbours a box's edge cells need, in the order up, down, left (then its upper and lower
// neighbours), right (then its neighbours), exactly as the box list order and the links require.
void link_neighbours(uint32_t index, uint64_t cells) {
    const uint32_t low = static_cast<uint32_t>(cells);
    const uint32_t high = static_cast<uint32_t>(cells >> 32);
    if ((low & 0xFF) != 0) {
        linked(index, up);
    }
    if ((high >> 24) != 0) {
        linked(index, down);
    }
    if (((low | high) & left_column_cells) != 0) {
        const uint32_t l = linked(index, left);
        if ((low & 0x01) != 0) {
            linked(l, up);
        }
        if ((high & 0x01000000) != 0) {
            linked(l, down);
        }
    }
    if (((low | high) & right_column_cells) != 0) {
        const uint32_t r = linked(index, right);
        if ((low & 0x80) != 0) {
            linked(r, up);
        }
        if ((high & 0x80000000) != 0) {
            linked(r, down);
        }
    }
}

// Whether link_neighbours would find a link missing. Written without branches on the cells,
// which a soup makes unpredictable; the sentinel's links are 0, so a missing left or right
// neighbour reads as missing corners too.
inline bool lacks_neighbour(const StepMirror& m, uint32_t index, uint64_t cells) {
    const uint32_t low = static_cast<uint32_t>(cells);
    const uint32_t high = static_cast<uint32_t>(cells >> 32);
    const uint32_t l = m.left[index];
    const uint32_t r = m.right[index];
    const bool needs_left = ((low | high) & left_column_cells) != 0;
    const bool needs_right = ((low | high) & right_column_cells) != 0;
    return (((low & 0xFF) != 0) & (m.up[index] == 0)) | (((high >> 24) != 0) & (m.down[index] == 0)) |
           (needs_left & (l == 0)) | (((low & 0x01) != 0) & (m.up[l] == 0)) |
           (((high & 0x01000000) != 0) & (m.down[l] == 0)) | (needs_right & (r == 0)) |
           (((low & 0x80) != 0) & (m.up[r] == 0)) | (((high & 0x80000000) != 0) & (m.down[r] == 0));
}

// The scan: takes every record's cells into the mirror and lists the boxes that need the link
// pass in m.visits; returns how many.
[[gnu::noinline]] uint32_t scan() {
    StepMirror& m = step_mirror;
    const uint32_t last = box_records_allocated();
    Box* const* records = m.records;
    uint64_t* cells = m.cells;
    uint32_t* visits = m.visits;
    uint32_t count = 0;
    for (uint32_t index = 1; index <= last; ++index) {
        const Box* box = records[index];
        if (box == nullptr) {
            continue;
        }
        const uint64_t box_now = box_cells(box);
        cells[index] = box_now;
        visits[count] = index;
        count += lacks_neighbour(m, index, box_now) ? 1 : 0;
    }
    return count;
}

// The link pass over the listed boxes in list order. Boxes it creates go to the end of the
// creation order; they hold no cells and need no links. Creation may grow the mirror, so its
// arrays are read anew for every box.
[[gnu::noinline]] void link_listed(uint32_t count) {
    sort_into_list_order(step_mirror.visits, count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = step_mirror.visits[i];
        link_neighbours(index, step_mirror.cells[index]);
    }
}

// Releases the listed boxes in list order.
[[gnu::noinline]] void release_listed(uint32_t count) {
    StepMirror& m = step_mirror;
    sort_into_list_order(m.visits, count);
    for (uint32_t i = 0; i < count; ++i) {
        release_box(m.records[m.visits[i]]);
    }
}

// The rule as the table holds it (the step follows the table, not the masks): entry (n << 4) | s
// is the next state of cell 0 with state s and n live neighbours, the other three cells dead with
// no neighbours.
NextCellsRule rule_of_table() {
    uint16_t birth = 0;
    uint16_t survive = 0;
    for (uint32_t n = 0; n <= 8; ++n) {
        birth = static_cast<uint16_t>(birth | ((rule_table[n << 4] & 1u) << n));
        survive = static_cast<uint16_t>(survive | ((rule_table[(n << 4) | 1] & 1u) << n));
    }
    return NextCellsRule(birth, survive);
}

#ifndef NDEBUG
void check_mirror() {
    const std::string fault = step_mirror_fault();
    if (!fault.empty()) {
        std::fprintf(stderr, "generation_step: %s\n", fault.c_str());
        std::abort();
    }
}
#endif

}  // namespace

void generation_step() {
    cell_count = 0;
    ++generation_count;
    if (step_mirror.capacity == 0) {
        return;  // no record was ever allocated: no box
    }
    if (step_mirror.holes > step_mirror.order_size / 4) {
        compact_mirror_order();
    }
    try {
        if (const uint32_t count = scan(); count != 0) {
            link_listed(count);
        }
    } catch (const Exception& error) {
        // Abandoned: no cells have changed, no counts were touched.
        report_allocation_failure(error);
#ifndef NDEBUG
        check_mirror();
#endif
        return;
    }
    const NextStateTotals totals = compute_next_states(
        step_mirror, box_records_allocated(), rule_of_table(), count_cells != 0, empty_box_limit);
    std::swap(step_mirror.cells, step_mirror.next);
    cell_count = totals.cells;
    if (totals.released != 0) {
        release_listed(totals.released);
    }
#ifndef NDEBUG
    check_mirror();
#endif
}

}  // namespace morvel
