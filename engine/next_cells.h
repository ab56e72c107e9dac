#pragma once
// The next state of one box's 64 cells from its own cells and its eight neighbours' cells,
// bit-sliced: each 64-bit word holds one bit of every cell of the box (byte r is row r, bit c of
// a byte is column c), and the eight neighbours of every cell are added as words, so that one
// sequence of logic operations decides all 64 cells at once for any rule of birth and survival
// counts. The code is written once over a word type W: uint64_t decides one box, a vector of
// four uint64_t (GCC vector extension) decides four boxes at once with the same operations.

#include <cstdint>

namespace morvel {

// The rule as the step applies it. The next state of a cell is a function of its state and of
// its count n = 8*b3 + 4*b2 + 2*b1 + b0 (0..8), evaluated as a tree of selections: for each pair
// of counts (2k, 2k+1) the pair's outcomes pick ~b0, b0, all or nothing, then b1, b2 and b3
// choose between pairs. Every word here is all ones or all zeros.
struct NextCellsRule {
    uint64_t even[2][4];  // [0] birth, [1] survival: outcome of count 2k
    uint64_t odd[2][4];   // outcome of count 2k+1
    uint64_t eight[2];    // outcome of count 8
    bool life;            // birth on 3, survival on 2 and 3: a shorter formula
    bool birth_on_zero;   // half-rows without any live neighbour must be masked

    NextCellsRule(uint16_t births, uint16_t survivals) {
        const uint16_t masks[2] = {static_cast<uint16_t>(births & 0x1FF),
                                   static_cast<uint16_t>(survivals & 0x1FF)};
        for (unsigned s = 0; s < 2; ++s) {
            for (unsigned k = 0; k < 4; ++k) {
                even[s][k] = ((masks[s] >> (2 * k)) & 1u) != 0 ? ~uint64_t{0} : 0;
                odd[s][k] = ((masks[s] >> (2 * k + 1)) & 1u) != 0 ? ~uint64_t{0} : 0;
            }
            eight[s] = ((masks[s] >> 8) & 1u) != 0 ? ~uint64_t{0} : 0;
        }
        life = masks[0] == 0x08 && masks[1] == 0x0C;
        birth_on_zero = (masks[0] & 1u) != 0;
    }
};

namespace next_cells_detail {

constexpr uint64_t column_0 = 0x0101010101010101u;
constexpr uint64_t column_7 = 0x8080808080808080u;
constexpr uint64_t nibble_low_bits = 0x1111111111111111u;

// For each cell, the cell one column to its left: columns move right by one, and column 0 takes
// column 7 of the box on the left.
template <typename W>
[[gnu::always_inline]] inline W from_left(W cells, W left) {
    return ((cells << 1) & ~column_0) | ((left >> 7) & column_0);
}
template <typename W>
[[gnu::always_inline]] inline W from_right(W cells, W right) {
    return ((cells >> 1) & ~column_7) | ((right << 7) & column_7);
}
// For each cell, the cell one row above: row 0 takes row 7 of the box above.
template <typename W>
[[gnu::always_inline]] inline W from_above(W cells, W above) {
    return (cells << 8) | (above >> 56);
}
template <typename W>
[[gnu::always_inline]] inline W from_below(W cells, W below) {
    return (cells >> 8) | (below << 56);
}

template <typename W>
[[gnu::always_inline]] inline void full_add(W a, W b, W c, W& sum, W& carry) {
    const W ab = a ^ b;
    sum = ab ^ c;
    carry = (a & b) | (ab & c);
}

// Where `select` is set, b; elsewhere a.
template <typename W>
[[gnu::always_inline]] inline W choose(W select, W a, W b) {
    return a ^ ((a ^ b) & select);
}

template <typename W>
[[gnu::always_inline]] inline W outcome(const NextCellsRule& rule, unsigned s, W b0, W b1, W b2,
                                        W b3) {
    W pair[4];
    for (unsigned k = 0; k < 4; ++k) {
        pair[k] = (~b0 & rule.even[s][k]) | (b0 & rule.odd[s][k]);
    }
    const W four = choose(b2, choose(b1, pair[0], pair[1]), choose(b1, pair[2], pair[3]));
    return (~b3 & four) | (b3 & rule.eight[s]);
}

}  // namespace next_cells_detail

// `cells` of the box and of its neighbours up (u), down (d), left (l), right (r), and the corners
// up-left, up-right, down-left, down-right; a missing neighbour is 0. `life` selects the formula
// of birth on 3, survival on 2 and 3, which the caller decides once from rule.life.
template <bool life, typename W>
[[gnu::always_inline]] inline W next_cells(const NextCellsRule& rule, W cells, W u, W d, W l, W r,
                                           W ul, W ur, W dl, W dr) {
    using namespace next_cells_detail;
    const W above = from_above(cells, u);
    const W below = from_below(cells, d);
    const W n0 = above;
    const W n1 = below;
    const W n2 = from_left(cells, l);
    const W n3 = from_right(cells, r);
    // The diagonal neighbours: the side neighbours' words moved a row, the new row taken from
    // the box above or below, moved a column, with the corner box's one cell at its end.
    const W n4 = (n2 << 8) | ((u >> 55) & 0xFE) | (ul >> 63);                    // up-left
    const W n5 = (n3 << 8) | (u >> 57) | ((ur >> 49) & 0x80);                    // up-right
    const W n6 = (n2 >> 8) | (d << 57) | ((dl << 49) & (uint64_t{1} << 56));     // down-left
    const W n7 = (n3 >> 8) | ((d << 55) & (uint64_t{0x7F} << 56)) | (dr << 63);  // down-right

    // Eight one-bit numbers per cell summed to four bits b3 b2 b1 b0 (0..8).
    W s_a, c_a, s_b, c_b;
    full_add(n0, n1, n2, s_a, c_a);
    full_add(n3, n4, n5, s_b, c_b);
    const W s_c = n6 ^ n7;
    const W c_c = n6 & n7;
    W b0, c_ones;
    full_add(s_a, s_b, s_c, b0, c_ones);
    W t, c_twos_a;
    full_add(c_a, c_b, c_c, t, c_twos_a);
    const W b1 = t ^ c_ones;
    const W c_twos_b = t & c_ones;
    const W b2 = c_twos_a ^ c_twos_b;
    const W b3 = c_twos_a & c_twos_b;

    if constexpr (life) {
        // Count 3, or count 2 on a live cell.
        return ~b3 & ~b2 & b1 & (b0 | cells);
    } else {
        W next = choose(cells, outcome(rule, 0, b0, b1, b2, b3), outcome(rule, 1, b0, b1, b2, b3));
        if (rule.birth_on_zero) {
            // A half-row (four cells of a row, columns 0..3 or 4..7) in which no cell has a live
            // neighbour stays dead: births on zero neighbours need a neighbour nearby.
            W touched = n0 | n1 | n2 | n3 | n4 | n5 | n6 | n7;
            touched |= touched >> 1;
            touched |= touched >> 2;
            next &= (touched & nibble_low_bits) * 0xF;
        }
        return next;
    }
}

}  // namespace morvel
