#include "engine/generation_step.h"

#include <utility>

#include "engine/box.h"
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
// copy of the boxes' cells, old cells, empty steps and links (step_mirror.h) and never needs to
// read a record for them. It runs four passes:
//   edits      the boxes noted as edited since the last step (note_box_edited, box.h) have their
//              records read into the mirror, and those whose edge cells now lack a linked
//              neighbour join the link list;
//   link       the link list in list order: creates and links the neighbours exactly as the plain
//              two-pass step would, so the list, the hash chains and the links come out the same
//              (boxes are created only here, and only here can the step fail);
//   next state in mirror index order: each box's next cells, bit-sliced from its own cells and
//              its eight neighbours' in the mirror (next_cells.h, next_state_pass.h), stored into
//              its record where they, the old cells or the empty steps change; the boxes whose
//              next cells lack a linked neighbour make the next step's link list, the boxes due
//              for release are listed. The mirror's two cell arrays then swap;
//   release    the listed boxes in list order, so the free list comes out the same; each release
//              lists the boxes around it that lose a link they need.
// What makes this the plain step's result: after the link pass every box that holds a live cell
// next to a box's edge or corner is linked to that box directly or through the orthogonal
// neighbour on its way (the plain step creates exactly those links to spread its counts), so the
// compute sees every live neighbour; a box that does not exist has no cells and gets no births,
// as in the plain step; and releases, which only remove boxes that are empty and stay empty, are
// done after all next states are known, in the plain step's order. The link list is exactly the
// boxes the plain step's first pass would have to look up or create neighbours for, because a
// box's need for a link changes only with its cells (in the next-state pass and in noted edits)
// and with its links (lost only in releases), and each of those places lists the box. The
// mirror equals the records between steps because the step writes both and every other writer
// notes its edit; step_mirror_fault checks all of it, and the Debug build runs it before and
// after every step. No count accumulators are used: they stay zero, also after a failed
// allocation.

namespace morvel {

namespace {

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
    const uint32_t other = neighbour->mirror_index;
    if (d.dx == 0) {
        d.dy == 8 ? mirror_boxes_linked_vertically(index, other)
                  : mirror_boxes_linked_vertically(other, index);
    } else {
        d.dx == 8 ? mirror_boxes_linked_sideways(index, other)
                  : mirror_boxes_linked_sideways(other, index);
    }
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

// The link pass over the link list in list order. Boxes it creates go to the end of the creation
// order; they hold no cells and need no links. Creation may grow the mirror, so its arrays are
// read anew for every box. The list stays as it is: should a creation fail, the next step visits
// the same boxes again (those already linked need nothing more then).
[[gnu::noinline]] void link_listed() {
    StepMirror& m = step_mirror;
    // Boxes released since they were listed leave the list first.
    uint32_t listed = 0;
    for (uint32_t i = 0; i < m.link_count; ++i) {
        const uint32_t index = m.visits[i];
        if (m.records[index] != nullptr) {
            m.visits[listed++] = index;
        } else {
            m.marks[index] &= static_cast<uint8_t>(~linking_mark);
        }
    }
    m.link_count = listed;
    sort_into_list_order(m.visits, listed);
    for (uint32_t i = 0; i < step_mirror.link_count; ++i) {
        const uint32_t index = step_mirror.visits[i];
        link_neighbours(index, step_mirror.cells[index]);
    }
}

// Releases the boxes listed at the top of m.visits in list order.
[[gnu::noinline]] void release_listed(uint32_t count) {
    StepMirror& m = step_mirror;
    uint32_t* const listed = m.visits + (m.capacity - count);
    sort_into_list_order(listed, count);
    for (uint32_t i = 0; i < count; ++i) {
        release_box(m.records[listed[i]]);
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
void check_mirror(PendingEdits pending) {
    const std::string fault = step_mirror_fault(pending);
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
#ifndef NDEBUG
    check_mirror(PendingEdits::noted);
#endif
    take_noted_edits();
    if (step_mirror.free_count > step_mirror.used / 16) {
        renumber_mirror();
    } else if (step_mirror.holes > step_mirror.order_size / 4) {
        compact_mirror_order();
    }
    try {
        if (step_mirror.link_count != 0) {
            link_listed();
        }
    } catch (const Exception& error) {
        // Abandoned: no cells have changed, no counts were touched.
        report_allocation_failure(error);
#ifndef NDEBUG
        check_mirror(PendingEdits::none);
#endif
        return;
    }
    const NextStateTotals totals = compute_next_states(
        step_mirror, step_mirror.used, rule_of_table(), count_cells != 0, empty_box_limit);
    std::swap(step_mirror.cells, step_mirror.old_cells);
    cell_count = totals.cells;
    if (totals.released != 0) {
        release_listed(totals.released);
    }
#ifndef NDEBUG
    check_mirror(PendingEdits::none);
#endif
}

}  // namespace morvel
