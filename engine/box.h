#pragma once
// One 8x8 block of cells, the unit in which the plane exists.

#include <cstddef>
#include <cstdint>

namespace morvel {

// Layout (64-bit build, 128 bytes = two cache lines, aligned to a line):
//   bytes   0..63  the data the generation step touches on every box:
//     x, y          origin of the box; multiples of 8, any value 0..2^32-8
//     cells[2]      live cells; byte r%4 of word r/4 is row r, bit c of that byte is column c
//                   (bit 0 leftmost), so one row is one table index and one 32-bit word is
//                   half a box
//     old_cells[2]  cells before the last generation step; the renderer draws the difference
//     empty_gens    consecutive steps that ended with the box empty (0..empty_box_limit+1)
//     counts[8]     per row, eight 4-bit live-neighbour counts (0..8), field c in bits 4c..4c+3;
//                   all zero between steps (the step computes from its mirror instead and
//                   leaves them alone)
//     mirror_index  the box's entry in the step's mirror (step_mirror.h) while it is in use,
//                   1 .. 2^32-1; given when the box is created, changed only by the step
//   bytes  64..127  the links: neighbours (a cache: null when not yet looked up), list, hash
// The step keeps its own copy of every box's cells, old cells, empty steps and links
// (step_mirror.h) and computes from that copy: it writes a record's first line only where one of
// those three fields changes (a run of steps, generation_steps, writes them once at its end
// instead), and reads a record only when the box was edited (below) or its edge cells lack a
// linked neighbour. How the step computes is described in README.md and
// generation_step.cpp.
struct alignas(64) Box {
    uint32_t x;
    uint32_t y;
    uint32_t cells[2];
    uint32_t old_cells[2];
    uint32_t empty_gens;
    uint32_t counts[8];
    uint32_t mirror_index;
    Box* up;
    Box* down;
    Box* left;
    Box* right;
    Box* list_prev;
    Box* list_next;
    Box* hash_prev;
    Box* hash_next;
};

static_assert(sizeof(Box) <= 128, "a Box record must fit in two cache lines");
static_assert(offsetof(Box, up) == 64, "the step's data must fill the first cache line");

// Whoever writes a record's cells, old_cells or empty_gens outside the generation step calls
// this for the box before the next step, which then takes the record's fields into its copy;
// a write that is not noted is not seen by the step (and fails the Debug build's check at the
// start of the next step). The engine's own writers (set_cell, clear_cell, box_write_bit,
// box_mark_changed) note their writes. Records not in use need no note.
void note_box_edited(Box* box);

// Non-zero when the cell in column c, row r (0..7) of the box is live.
inline uint32_t box_test_bit(const Box* box, unsigned c, unsigned r) {
    return box->cells[r >> 2] & (1u << (8 * (r & 3) + c));
}

// Sets (on != 0) or clears the cell in column c, row r of the box.
inline void box_write_bit(Box* box, unsigned c, unsigned r, int on) {
    const uint32_t bit = 1u << (8 * (r & 3) + c);
    if (on) {
        box->cells[r >> 2] |= bit;
    } else {
        box->cells[r >> 2] &= ~bit;
    }
    note_box_edited(box);
}

// Makes every live cell of the box count as changed for the next incremental redraw.
inline void box_mark_changed(Box* box) {
    box->old_cells[0] = 0;
    box->old_cells[1] = 0;
    note_box_edited(box);
}

}  // namespace morvel
