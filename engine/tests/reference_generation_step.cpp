// The plain two-pass step, kept as it was before the engine's step took the mirror and the
// skipping: pass 1 spreads neighbour counts into the records in list order, pass 2 looks the next
// states up in the rule table. The differential tests run it beside generation_step.

#include "engine/tests/reference_generation_step.h"

#include "engine/box.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"

namespace morvel::testing {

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

// The cells of one column (0 or 7) of a box as a row byte: bit r is the cell in row r. The
// multiplication gathers bits 0, 8, 16, 24 of a word into bits 24..27 without carries.
uint32_t column_bits(uint32_t low, uint32_t high, unsigned shift) {
    const uint32_t top = (((low >> shift) & left_column_cells) * 0x01020408u) >> 24;
    const uint32_t bottom = (((high >> shift) & left_column_cells) * 0x01020408u) >> 24;
    return top | (bottom << 4);
}

// Adds into the counts of the neighbour beside a box edge column: row k of the neighbour's
// column next to the edge gains one for each live edge cell in rows k-1, k, k+1, which is field k
// of the column read as a row through RowSpreadTable. `field_shift` moves a field into the
// neighbour's column: 28 for column 7, 0 for column 0.
void spread_edge_column(uint32_t* counts, uint32_t column, unsigned field_shift) {
    const uint32_t spread = RowSpreadTable[column];
    for (unsigned k = 0; k < 8; ++k) {
        counts[k] += ((spread >> (4 * k)) & 0xF) << field_shift;
    }
}

// Pass 1 for one box with live cells: its cells' contributions to its own counts and to those
// of the neighbouring boxes, which are created where an edge cell needs them, in the order up,
// down, left (then its upper and lower corner neighbours), right (then its corners). The own
// counts are summed in locals; no neighbour is the box itself, so the order of the additions is
// free.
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
    if (((low | high) & left_column_cells) != 0) {
        Box* left = left_of(box);
        if ((low & 0x01) != 0) {
            up_of(left)->counts[7] += column_7_one;
        }
        if ((high & 0x01000000) != 0) {
            down_of(left)->counts[0] += column_7_one;
        }
        spread_edge_column(left->counts, column_bits(low, high, 0), 28);
    }
    if (((low | high) & right_column_cells) != 0) {
        Box* right = right_of(box);
        if ((low & 0x80) != 0) {
            up_of(right)->counts[7] += column_0_one;
        }
        if ((high & 0x80000000) != 0) {
            down_of(right)->counts[0] += column_0_one;
        }
        spread_edge_column(right->counts, column_bits(low, high, 7), 0);
    }

    // Row r adds to rows r-1 and r+1 and, without the cell itself, to row r; an empty row adds
    // zero, so no row is tested.
    uint32_t counts[8];
    for (unsigned r = 0; r < 8; ++r) {
        counts[r] = box->counts[r];
    }
    for (unsigned r = 0; r < 8; ++r) {
        const uint32_t row = ((r < 4 ? low : high) >> (8 * (r & 3))) & 0xFF;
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

// The next state of one half of a box (rows 4*half .. 4*half+3); empties those counts. A
// half-row whose four counts are zero is dead next: its lookup is made anyway and masked off,
// which costs less than a branch that the soup makes unpredictable.
uint32_t decide_half(const uint8_t* rules, uint32_t* counts, uint32_t old) {
    uint32_t next = 0;
    for (unsigned i = 0; i < 4; ++i) {
        const uint32_t a = counts[i];
        const unsigned shift = 8 * i;
        const uint32_t left = a & 0xFFFF;
        const uint32_t right = a >> 16;
        const uint32_t left_next = rules[(left << 4) | ((old >> shift) & 0xF)];
        const uint32_t right_next = rules[(right << 4) | ((old >> (shift + 4)) & 0xF)];
        next |= (left_next & (0u - uint32_t{left != 0})) << shift;
        next |= (right_next & (0u - uint32_t{right != 0})) << (shift + 4);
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

// The list is walked by pointer chasing through records that need not be in cache; a second
// pointer runs a few boxes ahead and prefetches both lines of each record, so that the loads of
// several boxes overlap. Releasing the current box leaves the boxes ahead untouched, and created
// boxes go behind the walk, so the pointer ahead stays on the list.
class ListPrefetcher {
  public:
    explicit ListPrefetcher(Box* first) : ahead_(first) {
        for (int i = 0; i < distance && ahead_ != nullptr; ++i) {
            advance();
        }
    }
    void advance() {
        if (ahead_ != nullptr) {
            __builtin_prefetch(ahead_);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead_) + 64);
            ahead_ = ahead_->list_next;
        }
    }

  private:
    static constexpr int distance = 6;
    Box* ahead_;
};

}  // namespace

void reference_generation_step() {
    cell_count = 0;
    ++generation_count;
    try {
        // Boxes created here go to the head of the list, behind the walk; they hold no cells.
        ListPrefetcher prefetcher(box_list);
        for (Box* box = box_list; box != nullptr; box = box->list_next) {
            prefetcher.advance();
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
    ListPrefetcher prefetcher(box_list);
    for (Box* box = box_list; box != nullptr;) {
        prefetcher.advance();
        Box* next = box->list_next;
        decide_box(box, rules, bit_counts);
        box = next;
    }
}

}  // namespace morvel::testing
