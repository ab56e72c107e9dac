#include "engine/generation_step.h"

#include <initializer_list>
#include <utility>

#include "engine/box.h"
#include "engine/box_index.h"
#include "engine/life_plane.h"
#include "engine/link_pass.h"
#include "engine/next_state_parts.h"
#include "engine/read_ahead.h"
#include "engine/rule_tables.h"
#include "engine/step_mirror.h"

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

// How one generation is computed (engine/README.md draws the whole map). The records are what
// everyone sees; the step keeps its own copy of the boxes' cells, old cells, empty steps and links
// (step_mirror.h) and never needs to read a record for them. Its result is exactly that of the
// plain two-pass step, which spreads counts through the records and is kept as the reference in
// the engine's tests (tests/reference_generation_step.cpp). It runs four passes:
//   edits      the boxes noted as edited since the last step (note_box_edited, box.h) have their
//              records read into the mirror, and those whose edge cells now lack a linked
//              neighbour join the link list;
//   link       the link list (link_pass.cpp): links the neighbours and creates the missing ones
//              exactly as the plain two-pass step would in list order, so the list, the hash
//              chains and the links come out the same (boxes are created only here, and only here
//              can the step fail); after bulk edits the links to boxes that exist are made
//              first, in any order, and only the creations in list order;
//   next state in mirror index order: each box's next cells, bit-sliced from its own cells and
//              its eight neighbours' in the mirror (next_cells.h, next_state_pass.h), stored into
//              its record where they, the old cells or the empty steps change (inside a run of
//              steps not at all: the run writes every record back after its last step, a
//              released box's before its release); the boxes whose next cells lack a linked
//              neighbour make the next step's link list, the boxes due for release are listed.
//              The mirror's two cell arrays then swap;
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
// mirror equals the records between steps because the step writes both (a run of steps writes
// the records once, after its last step) and every other writer notes its edit;
// step_mirror_fault checks all of it, and the Debug build runs it before and after every step
// (between the steps of a run without the records' cells, which are behind until the run ends).
// No count accumulators are used: they stay zero, also after a failed allocation.

namespace morvel {

namespace {

// Starts loading the second line of a record, which holds its links.
void prefetch_links_of(const Box* other) {
    if (other != nullptr) {
        read_ahead(reinterpret_cast<const char*>(other) + 64);
    }
}

// Starts loading what releasing the box at `index` will write: the records it is listed, chained
// and linked with (their second line, which holds the links) and its slot of the box index, found
// from its origin in the mirror.
void prefetch_release(const StepMirror& m, uint32_t index) {
    const Box* const box = m.records[index];
    prefetch_links_of(box->list_prev);
    prefetch_links_of(box->list_next);
    prefetch_links_of(box->hash_prev);
    prefetch_links_of(box->hash_next);
    prefetch_links_of(box->up);
    prefetch_links_of(box->down);
    prefetch_links_of(box->left);
    prefetch_links_of(box->right);
    const Origin origin = origin_of(m, index);
    box_index_prefetch_run(origin.x, origin.y);
}

// Starts loading the released box's own mirror entry: its record, its origin, and the links and
// corners that name the boxes its release changes.
void prefetch_release_entry(const StepMirror& m, uint32_t index) {
    read_ahead(&m.records[index]);
    read_ahead(&m.origins[index]);
    read_ahead(&m.up[index]);
    read_ahead(&m.down[index]);
    read_ahead(&m.left[index]);
    read_ahead(&m.right[index]);
    read_ahead(&m.corners[index]);
    read_ahead(&m.order_position[index]);
}

// Starts loading what the release changes in the mirror entries of the boxes it names: the
// side neighbours' links back to it and corners, and for every box that loses a link, what
// decides whether it goes on the link list.
void prefetch_release_neighbours(const StepMirror& m, uint32_t index) {
    const uint32_t up = m.up[index];
    const uint32_t down = m.down[index];
    const uint32_t left = m.left[index];
    const uint32_t right = m.right[index];
    read_ahead(&m.down[up]);
    read_ahead(&m.corners[up]);
    read_ahead(&m.up[down]);
    read_ahead(&m.corners[down]);
    read_ahead(&m.right[left]);
    read_ahead(&m.left[right]);
    const Corners corners = m.corners[index];
    for (const uint32_t other : {up, down, left, right, corners.up_left, corners.up_right,
                                 corners.down_left, corners.down_right}) {
        read_ahead(&m.cells[other]);
        read_ahead(&m.missing[other]);
        read_ahead(&m.marks[other]);
    }
}

// Releases a box due for release. Inside a run of steps its record is first brought up to date,
// so that the free record holds what the plain step leaves in it.
[[gnu::always_inline]] inline void release_listed_box(const StepMirror& m, uint32_t index,
                                                      RecordStores stores) {
    if (stores == RecordStores::deferred) {
        write_back_record(m, index, m.records[index]);
    }
    release_box_at(index);
}

// Releases the boxes listed at the top of m.visits in list order. On a big plane
// (boxes_far_apart) the boxes are far apart in memory and each release writes up to nine records,
// an index slot and the mirror entries of up to eight boxes, so the mirror entries and records of
// the boxes some places ahead are loaded early, and then what they will write. A record's first
// line is loaded only inside a run of steps, where it is written back: the origin comes from the
// mirror.
[[gnu::noinline]] void release_listed(uint32_t count, RecordStores stores) {
    StepMirror& m = step_mirror;
    uint32_t* const listed = m.visits + (m.capacity - count);
    sort_into_list_order(listed, count);
    if (!boxes_far_apart(m)) {
        // Only the index slots some boxes ahead, the part of a release least likely in cache.
        constexpr uint32_t slots_ahead = 4;
        for (uint32_t i = 0; i < count; ++i) {
            if (i + slots_ahead < count) {
                const Origin origin = origin_of(m, listed[i + slots_ahead]);
                box_index_prefetch_run(origin.x, origin.y);
            }
            release_listed_box(m, listed[i], stores);
        }
        return;
    }
    constexpr uint32_t entries_ahead = 24;
    constexpr uint32_t records_ahead = 16;
    constexpr uint32_t neighbours_ahead = 8;
    for (uint32_t i = 0; i < count; ++i) {
        if (i + entries_ahead < count) {
            prefetch_release_entry(m, listed[i + entries_ahead]);
        }
        if (i + records_ahead < count) {
            const Box* box = m.records[listed[i + records_ahead]];
            if (stores == RecordStores::deferred) {
                read_ahead(box);  // written back before the release
            }
            read_ahead(reinterpret_cast<const char*>(box) + 64);
        }
        if (i + neighbours_ahead < count) {
            prefetch_release(m, listed[i + neighbours_ahead]);
            prefetch_release_neighbours(m, listed[i + neighbours_ahead]);
        }
        release_listed_box(m, listed[i], stores);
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

// Every record in use brought up to date.
void write_back_all_records() {
    write_back_records(step_mirror, 1, step_mirror.used + 1);
}

// One generation; false when a box could not be allocated, which is reported, and the step
// abandoned. With RecordStores::deferred the next-state pass leaves the records behind the
// mirror; a released box's record is written back before its release, and on a failure every
// record before the failure is reported (the report may show a window, which may draw the
// plane).
bool step_once(RecordStores stores) {
    cell_count = 0;
    ++generation_count;
    if (step_mirror.capacity == 0) {
        return true;  // no record was ever allocated: no box
    }
    // The workers, when the pass will have a job for them, wake while the link pass runs.
    prepare_next_states_in_parts(step_mirror);
    const uint32_t edited = step_mirror.edited_count;
    take_noted_edits();
    if (step_mirror.free_count > step_mirror.used / 16) {
        renumber_mirror();
    } else if (step_mirror.holes > step_mirror.order_size / 4) {
        compact_mirror_order();
    }
    try {
        if (step_mirror.link_count != 0) {
            link_listed(edited);
        }
    } catch (const Exception& error) {
        // Abandoned: no cells have changed, no counts were touched.
        if (stores == RecordStores::deferred) {
            write_back_all_records();
        }
        report_allocation_failure(error);
#ifndef NDEBUG
        check_mirror(PendingEdits::none);
#endif
        return false;
    }
    const NextStateTotals totals = compute_next_states_in_parts(
        step_mirror, step_mirror.used, rule_of_table(), count_cells != 0, empty_box_limit, stores);
    std::swap(step_mirror.cells, step_mirror.old_cells);
    cell_count = totals.cells;
    if (totals.released != 0) {
        release_listed(totals.released, stores);
    }
#ifndef NDEBUG
    check_mirror(stores == RecordStores::deferred ? PendingEdits::records_behind
                                                  : PendingEdits::none);
#endif
    return true;
}

}  // namespace

void generation_step() {
#ifndef NDEBUG
    if (step_mirror.capacity != 0) {
        check_mirror(PendingEdits::noted);
    }
#endif
    step_once(RecordStores::through);
}

uint32_t generation_steps(uint32_t count) {
    // One generation stores into the records as it goes: writing every record back after it
    // made single steps 4-9 % slower (acorn, Lidka, the glider gun, the 1024 x 1024 soup), while
    // runs of two already gain or break even.
    if (count <= 1) {
        if (count == 1) {
            generation_step();
        }
        return count;
    }
#ifndef NDEBUG
    if (step_mirror.capacity != 0) {
        check_mirror(PendingEdits::noted);
    }
#endif
    for (uint32_t taken = 1; taken <= count; ++taken) {
        if (!step_once(RecordStores::deferred)) {
            return taken;
        }
    }
    write_back_all_records();
#ifndef NDEBUG
    if (step_mirror.capacity != 0) {
        check_mirror(PendingEdits::none);
    }
#endif
    return count;
}

}  // namespace morvel
