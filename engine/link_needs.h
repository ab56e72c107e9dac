#pragma once
// Which neighbours a box needs linked: the boxes that hold a neighbour of one of its live cells.
// A live cell on row 0 needs the box above, one on column 0 the box on the left, and so on; a
// live corner cell also needs the diagonal box, which the step reaches through a side neighbour
// (the box on the left's upper link for the upper left corner). The one table below says which
// cells need which link; the link pass's lookups, the list of boxes that lack a link and the
// next-state pass all decide from it.

#include <cstdint>

namespace morvel {

// The links, as bits of StepMirror::missing and of needed_links: the box's own four, then the
// upper and lower links of its left and right neighbours.
enum LinkBit : uint8_t {
    up_bit = 1,
    down_bit = 2,
    left_bit = 4,
    right_bit = 8,
    left_up_bit = 16,
    left_down_bit = 32,
    right_up_bit = 64,
    right_down_bit = 128,
};

constexpr unsigned link_bit_count = 8;

// Entry k: the cells (as the 64-bit word of a box's cells, byte r row r, bit c of a byte column
// c) of which any live one needs the link of bit 1 << k.
constexpr uint64_t cells_needing_link[link_bit_count] = {
    0x00000000000000FFu,  // up: row 0
    0xFF00000000000000u,  // down: row 7
    0x0101010101010101u,  // left: column 0
    0x8080808080808080u,  // right: column 7
    0x0000000000000001u,  // left neighbour's up: the upper left cell
    0x0100000000000000u,  // left neighbour's down: the lower left cell
    0x0000000000000080u,  // right neighbour's up: the upper right cell
    0x8000000000000000u,  // right neighbour's down: the lower right cell
};

// All ones where `word` is not 0, for one word or each lane of a vector of words.
[[gnu::always_inline]] inline uint64_t all_ones_unless_zero(uint64_t word) {
    return uint64_t{0} - static_cast<uint64_t>(word != 0);
}
template <typename W>
[[gnu::always_inline]] inline W all_ones_unless_zero(W words) {
    return (W)(words != 0);
}

// The LinkBits a box with these cells needs; for a vector of boxes' cells, each lane's. Without
// branches on the cells, which a soup makes unpredictable.
template <typename W>
[[gnu::always_inline]] inline W needed_links(W cells) {
    W need = all_ones_unless_zero(cells & cells_needing_link[0]) & 1u;
    for (unsigned k = 1; k < link_bit_count; ++k) {
        need |= all_ones_unless_zero(cells & cells_needing_link[k]) & (1u << k);
    }
    return need;
}

// Whether a live one of these cells needs the link of `bit`.
constexpr bool needs_link(uint64_t cells, LinkBit bit) {
    return (cells & cells_needing_link[__builtin_ctz(bit)]) != 0;
}

}  // namespace morvel
