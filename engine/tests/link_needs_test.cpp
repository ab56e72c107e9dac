// A vector of four boxes' cells is passed to always-inlined functions only, so the warning that
// its calling convention differs with and without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/link_needs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace morvel::testing {
namespace {

using Four = uint64_t __attribute__((vector_size(32)));

uint64_t cell_word(int c, int r) {
    return uint64_t{1} << (8 * r + c);
}

// Worked out from the neighbours of the cell in column c, row r: each neighbour outside the box
// lies in one of the eight boxes around it, and each of those is a link.
uint64_t links_of_cell(int c, int r) {
    uint64_t links = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int box_x = c + dx < 0 ? -1 : c + dx > 7 ? 1 : 0;
            const int box_y = r + dy < 0 ? -1 : r + dy > 7 ? 1 : 0;
            if (box_x == 0 && box_y == 0) {
                continue;
            }
            const LinkBit bit = box_x == 0   ? (box_y < 0 ? up_bit : down_bit)
                                : box_y == 0 ? (box_x < 0 ? left_bit : right_bit)
                                : box_x < 0  ? (box_y < 0 ? left_up_bit : left_down_bit)
                                             : (box_y < 0 ? right_up_bit : right_down_bit);
            links |= bit;
        }
    }
    return links;
}

// Every cell alone, and every pair of cells (which covers every pattern of the edge cells as far
// as one link goes: a link is needed when any of its cells is live).
TEST(LinkNeedsTest, EveryCellAndEveryPairNeedTheBoxesOfTheirNeighbours) {
    for (int a = 0; a < 64; ++a) {
        const uint64_t cell_a = cell_word(a % 8, a / 8);
        const uint64_t links_a = links_of_cell(a % 8, a / 8);
        ASSERT_EQ(needed_links(cell_a), links_a) << "column " << a % 8 << ", row " << a / 8;
        for (int b = a + 1; b < 64; ++b) {
            const uint64_t cells = cell_a | cell_word(b % 8, b / 8);
            const uint64_t links = links_a | links_of_cell(b % 8, b / 8);
            ASSERT_EQ(needed_links(cells), links) << "cells " << a << " and " << b;
            for (unsigned k = 0; k < link_bit_count; ++k) {
                const auto bit = static_cast<LinkBit>(1u << k);
                ASSERT_EQ(needs_link(cells, bit), (links & bit) != 0)
                    << "cells " << a << " and " << b << ", link " << k;
            }
        }
    }
    EXPECT_EQ(needed_links(uint64_t{0}), 0u);
    EXPECT_EQ(needed_links(~uint64_t{0}), 0xFFu);
    EXPECT_EQ(needed_links(uint64_t{0x007E7E7E7E7E7E00}), 0u);  // the inner 6 x 6 cells
}

// The next-state pass decides four boxes at once: each lane as one box alone.
TEST(LinkNeedsTest, FourBoxesAtOnceNeedWhatEachNeedsAlone) {
    std::mt19937_64 random(28);
    for (int i = 0; i < 4096; ++i) {
        // Sparse words, so that every link is both needed and not needed in some of them.
        Four cells;
        for (unsigned k = 0; k < 4; ++k) {
            cells[k] = random() & random() & random() & random();
        }
        const Four links = needed_links(cells);
        for (unsigned k = 0; k < 4; ++k) {
            ASSERT_EQ(links[k], needed_links(cells[k])) << std::hex << cells[k];
        }
    }
}

}  // namespace
}  // namespace morvel::testing
