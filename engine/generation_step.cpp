#include "engine/generation_step.h"

#include "engine/box.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"

namespace morvel {

namespace {

// Adding one neighbour to column 0 or column 7 of a count word.
constexpr uint32_t column_0_one = 0x00000001;
constexpr uint32_t column_7_one = 0x10000000;
constexpr uint32_t left_column_cells = 0x01010101;
constexpr uint32_t right_column_cells = 0x80808080;

// Each find_or_create_box below sets the new link pair in both boxes at once, so that the links
// stay paired even when a later creation in the same box throws.

Box* up_of(Box* box) {
    if (box->up == nullptr) {
        box->up = find_or_create_box(box->x, box->y - 8);
        box->up->down = box;
    }
    return box->up;
}

Box* down_of(Box* box) {
    if (box->down == nullptr) {
        box->down = find_or_create_box(box->x, box->y + 8);
        box->down->up = box;
    }
    return box->down;
}

Box* left_of(Box* box) {
    if (box->left == nullptr) {
        box->left = find_or_create_box(box->x - 8, box->y);
        box->left->right = box;
    }
    return box->left;
}

Box* right_of(Box* box) {
    if (box->right == nullptr) {
        box->right = find_or_create_box(box->x + 8, box->y);
        box->right->left = box;
    }
    return box->right;
}

// Adds `one` (a column's unit) to rows r-1, r, r+1 of `counts` for every row r of the half
// `half` (rows 4*half .. 4*half+3) whose cell in the column selected by `column_bit` is live.
void spread_edge_column(uint32_t* counts, uint32_t cells_word, unsigned half,
                        uint32_t column_bit, uint32_t one) {
    for (unsigned i = 0; i < 4; ++i) {
        if ((cells_word & (column_bit << (8 * i))) == 0) {
            continue;
        }
        const unsigned r = 4 * half + i;
        if (r > 0) {
            counts[r - 1] += one;
        }
        counts[r] += one;
        if (r < 7) {
            counts[r + 1] += one;
        }
    }
}

// Pass 1 for one box with live cells: its cells' contributions to its own counts and to those
// of the neighbouring boxes, which are created where an edge cell needs them. The own counts are
// summed in locals; no neighbour is the box itself, so the order of the additions is free.
void spread_box(Box* box) {
    const uint32_t low = box->cells[0];
    const uint32_t high = box->cells[1];
    const uint32_t row0 = low & 0xFF;
    const uint32_t row7 = high >> 24;

    if (row0 != 0) {
        up_of(box)->counts[7] += RowSpreadTable[row0];
    }
    if (row7 != 0) {
        down_of(box)->counts[0] += RowSpreadTable[row7];
    }
    if ((low & left_column_cells) != 0) {
        Box* left = left_of(box);
        spread_edge_column(left->counts, low, 0, 0x01, column_7_one);
        if ((low & 0x01) != 0) {
            up_of(left)->counts[7] += column_7_one;
        }
    }
    if ((high & left_column_cells) != 0) {
        Box* left = left_of(box);
        spread_edge_column(left->counts, high, 1, 0x01, column_7_one);
        if ((high & 0x01000000) != 0) {
            down_of(left)->counts[0] += column_7_one;
        }
    }
    if ((low & right_column_cells) != 0) {
        Box* right = right_of(box);
        spread_edge_column(right->counts, low, 0, 0x80, column_0_one);
        if ((low & 0x80) != 0) {
            up_of(right)->counts[7] += column_0_one;
        }
    }
    if ((high & right_column_cells) != 0) {
        Box* right = right_of(box);
        spread_edge_column(right->counts, high, 1, 0x80, column_0_one);
        if ((high & 0x80000000) != 0) {
            down_of(right)->counts[0] += column_0_one;
        }
    }

    uint32_t counts[8];
    for (unsigned r = 0; r < 8; ++r) {
        counts[r] = box->counts[r];
    }
    for (unsigned r = 0; r < 8; ++r) {
        const uint32_t row = ((r < 4 ? low : high) >> (8 * (r & 3))) & 0xFF;
        if (row == 0) {
            continue;
        }
        if (r > 0) {
            counts[r - 1] += RowSpreadTable[row];
        }
        counts[r] += SideSpreadTable[row];
        if (r < 7) {
            counts[r + 1] += RowSpreadTable[row];
        }
    }
    for (unsigned r = 0; r < 8; ++r) {
        box->counts[r] = counts[r];
    }
}

// The next state of one half of a box (rows 4*half .. 4*half+3); empties those counts.
uint32_t decide_half(const uint8_t* rules, uint32_t* counts, uint32_t old) {
    uint32_t next = 0;
    for (unsigned i = 0; i < 4; ++i) {
        const uint32_t a = counts[i];
        const unsigned shift = 8 * i;
        if ((a & 0xFFFF) != 0) {
            next |= uint32_t{rules[((a & 0xFFFF) << 4) | ((old >> shift) & 0xF)]} << shift;
        }
        if ((a >> 16) != 0) {
            next |= uint32_t{rules[((a >> 16) << 4) | ((old >> (shift + 4)) & 0xF)]}
                    << (shift + 4);
        }
        counts[i] = 0;
    }
    return next;
}

bool has_counts(const Box* box) {
    uint32_t any = 0;
    for (unsigned r = 0; r < 8; ++r) {
        any |= box->counts[r];
    }
    return any != 0;
}

// Pass 2 for one box: next cells, cell count, empty-step count; may release the box.
void decide_box(Box* box, const uint8_t* rules, const uint8_t* bit_counts) {
    const uint32_t old_low = box->cells[0];
    const uint32_t old_high = box->cells[1];
    box->old_cells[0] = old_low;
    box->old_cells[1] = old_high;
    uint32_t low = 0;
    uint32_t high = 0;
    if ((old_low | old_high) != 0 || has_counts(box)) {
        low = decide_half(rules, &box->counts[0], old_low);
        high = decide_half(rules, &box->counts[4], old_high);
    }
    box->cells[0] = low;
    box->cells[1] = high;
    if (count_cells != 0) {
        cell_count += bit_counts[low >> 16] + bit_counts[low & 0xFFFF] + bit_counts[high >> 16] +
                      bit_counts[high & 0xFFFF];
    }
    if ((low | high) != 0) {
        box->empty_gens = 0;
    } else if (++box->empty_gens > empty_box_limit) {
        release_box(box);
    }
}

void discard_counts() {
    for (Box* box = box_list; box != nullptr; box = box->list_next) {
        for (uint32_t& count : box->counts) {
            count = 0;
        }
    }
}

}  // namespace

void generation_step() {
    cell_count = 0;
    ++generation_count;
    try {
        // Boxes created here go to the head of the list, behind the walk; they hold no cells.
        for (Box* box = box_list; box != nullptr; box = box->list_next) {
            if ((box->cells[0] | box->cells[1]) != 0) {
                spread_box(box);
            }
        }
    } catch (const Exception& error) {
        // Abandoned: no cells have changed. The partial counts go now, so that the invariant
        // "all counts are zero between steps" holds and the next step starts clean.
        discard_counts();
        report_allocation_failure(error);
        return;
    }
    const uint8_t* rules = rule_table;
    const uint8_t* bit_counts = bit_count_table;
    for (Box* box = box_list; box != nullptr;) {
        Box* next = box->list_next;
        decide_box(box, rules, bit_counts);
        box = next;
    }
}

}  // namespace morvel
