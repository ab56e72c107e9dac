#pragma once
// The generation step's compact copy of the plane. The records stay the plane as everyone sees
// it; the mirror holds what the step needs to compute the next cells without reading records:
// each box's cells, old cells and empty steps, and its neighbours as small numbers.
//
// A box in use carries its mirror index (Box::mirror_index), so that a record and its mirror
// entry find each other without a search; index 0 is never a box but the empty box that stands
// for a missing neighbour. Indices are handed out densely, 1..used: a created box takes the
// index a released one left, else the next one; when released boxes leave many gaps the step
// renumbers the boxes in use (renumber_mirror), keeping their order, so that the next-state pass
// walks few indices without a box.
//
// The mirror is a set of parallel arrays (one field of every box per array): the next-state pass
// reads the cells and links of nine boxes per box, and packed arrays keep those few bytes per box
// in cache where whole records would not fit. Per index they hold 86 bytes and a bit (cells 8,
// old cells 8, empty steps 4, links 16, corners 16, missing links 1, marks 1, record 8, origin 8,
// order position 4, order 4, edited list 4, visits 4, one bit of order_bits); the next-state pass
// walks 62 of them.
//
// The corners. The next-state pass takes a box's diagonal neighbours to be the side neighbours of
// its upper and lower neighbours (none where the upper or lower one is missing). Reached through
// the links, each corner costs two dependent loads before its cells can be read; so the mirror
// also keeps the four corner indices of every box side by side (StepMirror::corners), brought up
// to date wherever a link is made or lost, and the pass loads them at once with the side links.
//
// What keeps the mirror equal to the records between steps:
//   - the step writes both (the next-state pass computes from the mirror and stores into a
//     record only the fields that changed; inside a run of several steps, generation_steps, it
//     stores nothing, and the run writes every record in use back before it returns, each
//     released box's before its release and all of them before it reports a failure);
//   - creation and release update the mirror themselves (create_box, release_box);
//   - every other write to a record's cells, old cells or empty steps is followed by
//     note_box_edited (box.h), which lists the box; the next step first copies the listed
//     records into the mirror. The engine's own writers do so; step_mirror_fault and, in the
//     Debug build, the step itself check that nothing was written unnoted.
//
// The link list. The link pass visits only the boxes whose edge cells lack a linked
// neighbour (mirror_box_lacks_neighbour); they are kept listed between steps instead of being
// searched for. The next-state pass lists every box that lacks one with its new cells; a release
// lists the boxes around the released one that lost a link they need; taking the noted edits in
// lists the edited boxes that lack one. Nothing else makes a box lack a neighbour: cells change
// only in the step and in noted edits, and links are only lost in releases.

#include <cstdint>
#include <string>

#include "engine/box.h"
#include "engine/link_needs.h"

namespace morvel {

// Bits of StepMirror::marks.
constexpr uint8_t edited_mark = 1;   // on the edited list
constexpr uint8_t linking_mark = 2;  // on the link list
// Set only inside the link pass (link_pass.cpp): its first round made this box's link to its
// right or lower neighbour. Clear between steps: the next-state pass writes the marks anew, and a
// link pass that fails clears them.
constexpr uint8_t linked_right_mark = 4;
constexpr uint8_t linked_down_mark = 8;

// A box's diagonal neighbours as mirror indices: the left and right neighbours of its upper and
// of its lower neighbour, 0 where a link on the way is missing.
struct Corners {
    uint32_t up_left;
    uint32_t up_right;
    uint32_t down_left;
    uint32_t down_right;
};

struct StepMirror {
    // By mirror index, 0 .. capacity-1; entry 0 is the empty sentinel (cells 0, no links).
    uint64_t* cells = nullptr;        // equal to the record's cells between steps (once edits are
                                      // taken in)
    uint64_t* old_cells = nullptr;    // equal to the record's old cells between steps; the
                                      // next-state pass writes the next cells here, then the two
                                      // arrays swap
    uint32_t* empty_steps = nullptr;  // equal to the record's empty_gens between steps
    uint32_t* up = nullptr;           // mirror indices of the linked neighbours, 0 where the
    uint32_t* down = nullptr;         // record's link is null; kept equal to the records' links
    uint32_t* left = nullptr;
    uint32_t* right = nullptr;
    Corners* corners = nullptr;  // kept equal to what the links give (corners_of)
    uint8_t* missing = nullptr;  // LinkBits of the links that are 0, kept up with every change
    Box** records = nullptr;     // the record of the box in use, null otherwise
    // The record's origin as box_index_key gives it (x << 32 | y), for the lookups and removals
    // of the link pass and the releases, which then read no record's first line.
    uint64_t* origins = nullptr;
    uint32_t* order_position = nullptr;  // where the box stands in `order`; for an index without
                                         // a box, the next index of the free stack
    uint8_t* marks = nullptr;            // edited_mark, linking_mark, linked_*_mark
    uint32_t* edited = nullptr;          // the edited list: boxes noted since the last step;
                                         // once taken in, scratch of renumber_mirror and the
                                         // link pass
    // The link list from the bottom up (link_count entries, kept between steps) and, inside the
    // step, the boxes due for release from the top down. The two never meet: no box is on both
    // and no box is listed twice.
    uint32_t* visits = nullptr;

    uint32_t* order = nullptr;  // mirror indices of the boxes in use, oldest first; 0 = released
    uint64_t* order_bits = nullptr;  // scratch of sort_into_list_order: a bit per order position,
                                     // all 0 between calls (order_bit_words)
    uint32_t order_size = 0;
    uint32_t holes = 0;     // released boxes still in `order`
    uint32_t edited_count = 0;
    uint32_t link_count = 0;
    uint32_t used = 0;        // indices 1..used have been handed out since the last renumbering
    uint32_t free_index = 0;  // top of the stack of indices 1..used without a box; 0 when empty
    uint32_t free_count = 0;
    uint32_t capacity = 0;  // mirror indices 0 .. capacity-1 have storage, more than records
};

extern StepMirror step_mirror;

// Words of StepMirror::order_bits for a capacity.
inline uint32_t order_bit_words(uint32_t capacity) {
    return capacity / 64 + 1;
}

inline uint64_t box_cells(const Box* box) {
    return uint64_t{box->cells[0]} | (uint64_t{box->cells[1]} << 32);
}

inline uint64_t box_old_cells(const Box* box) {
    return uint64_t{box->old_cells[0]} | (uint64_t{box->old_cells[1]} << 32);
}

// Brings a record's cells, old cells and empty_gens up to the mirror's.
inline void write_back_record(const StepMirror& m, uint32_t index, Box* box) {
    box->cells[0] = static_cast<uint32_t>(m.cells[index]);
    box->cells[1] = static_cast<uint32_t>(m.cells[index] >> 32);
    box->old_cells[0] = static_cast<uint32_t>(m.old_cells[index]);
    box->old_cells[1] = static_cast<uint32_t>(m.old_cells[index] >> 32);
    box->empty_gens = m.empty_steps[index];
}

// A box's origin.
struct Origin {
    uint32_t x;
    uint32_t y;
};

// The origin of the box at `index`, unpacked from `origins`.
inline Origin origin_of(const StepMirror& m, uint32_t index) {
    const uint64_t origin = m.origins[index];
    return {static_cast<uint32_t>(origin >> 32), static_cast<uint32_t>(origin)};
}

// The corners of a box as its links give them.
inline Corners corners_of(const StepMirror& m, uint32_t index) {
    const uint32_t u = m.up[index];
    const uint32_t d = m.down[index];
    return {m.left[u], m.right[u], m.left[d], m.right[d]};
}

// The box's missing links as LinkBits, from the mirror's links; the sentinel's links are 0, so
// a missing left or right neighbour makes its corners missing too.
inline uint8_t missing_links(const StepMirror& m, uint32_t index) {
    const uint32_t l = m.left[index];
    const uint32_t r = m.right[index];
    return static_cast<uint8_t>(
        (m.up[index] == 0 ? up_bit : 0) | (m.down[index] == 0 ? down_bit : 0) |
        (l == 0 ? left_bit : 0) | (r == 0 ? right_bit : 0) | (m.up[l] == 0 ? left_up_bit : 0) |
        (m.down[l] == 0 ? left_down_bit : 0) | (m.up[r] == 0 ? right_up_bit : 0) |
        (m.down[r] == 0 ? right_down_bit : 0));
}

// Whether a box with these cells lacks a link that the link pass would make.
inline bool mirror_box_lacks_neighbour(const StepMirror& m, uint32_t index, uint64_t cells) {
    return (needed_links(cells) & m.missing[index]) != 0;
}

// Whether the plane is big enough that its records and index slots are mostly out of cache, so
// that the passes that follow links and lookups from box to box load them some boxes ahead: on
// 263 000 boxes (a 4096 x 4096 soup) that saves a tenth of the run, on 7000 (a glider gun's
// stream) it costs 3 %.
inline bool boxes_far_apart(const StepMirror& m) {
    return m.used > 65536;
}

// Makes room for mirror indices up to `last_index`; false when the memory cannot be had (the
// capacity is unchanged then).
bool reserve_mirror_indices(uint32_t last_index);
// A record taken into use: gets a mirror index, with an empty entry at the end of the creation
// order.
void mirror_box_created(Box* box);
// A link pair between two boxes, one above the other or side by side, was just made in the
// mirror: the missing links and the corners of the boxes that read it are brought up to date.
void mirror_boxes_linked_vertically(uint32_t upper, uint32_t lower);
void mirror_boxes_linked_sideways(uint32_t left_box, uint32_t right_box);
// The record at this mirror index released: its neighbours lose their links to it (and the boxes
// that reached a corner through them, that corner), its place in the order is emptied, and the
// boxes around it that now lack a link are put on the link list.
void mirror_box_released(uint32_t index);
// Takes the noted edits into the mirror; the edited boxes that lack a link go on the link list.
void take_noted_edits();
// Gives the boxes in use the indices 1..box_count, in the order of their present indices, and
// leaves no index without a box below `used`. Only between the taking in of edits and the link
// pass, while the edited list is empty.
void renumber_mirror();
// Removes released boxes from the creation order, keeping the order of the others.
void compact_mirror_order();
// Sorts mirror indices of boxes in use, each at most once, into list order (newest box first).
void sort_into_list_order(uint32_t* indices, uint32_t count);
// Every record went back to the heap: the mirror is emptied and its memory released.
void release_mirror();

// Checks the mirror against the records. Right after a step (PendingEdits::none): the order holds
// exactly the boxes in use, oldest first; every box's mirror fields and links equal its record's;
// no edit waits to be taken in; the link list holds every box that lacks a link, each once.
// Before a step (PendingEdits::noted) the boxes on the edited list may differ, and a record's old
// cells may differ wherever the step would store them anyway (the mirror's old cells differ from
// its cells): what is found then is a write the step would miss. Between the steps of a run
// (PendingEdits::records_behind) it is checked as right after a step, except the records' cells,
// old cells and empty steps, which the run writes back at its end. Returns "" when all hold,
// otherwise what is wrong. Allocates nothing.
enum class PendingEdits { none, noted, records_behind };
std::string step_mirror_fault(PendingEdits pending = PendingEdits::none);

}  // namespace morvel
