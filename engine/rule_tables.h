#pragma once
// The rule as lookup tables: one RuleTable lookup gives the next state of four cells of a row.
// The generation step looks nothing up per cell: it reads the rule back from the table once per
// step and applies it to whole boxes at once (next_cells.h). The tables are looked up by the
// reference step in the engine's tests, which spreads counts as the table's index expects.

#include <cstdint>

#include "engine/engine_state.h"

namespace morvel {

// Index: bits 0..3 the states of cells 0..3 (cell 0 leftmost), bits 4+4k..7+4k the live-neighbour
// count (0..8) of cell k. Entry: bit k the next state of cell k. Only indices whose four counts
// are 0..8 are filled; the highest is 0x8888F.
constexpr uint32_t rule_table_size = 0x88890;  // 559248
constexpr uint32_t bit_count_table_size = 65536;

using RuleTable = uint8_t[rule_table_size];
using BitCountTable = uint8_t[bit_count_table_size];  // entry i: number of set bits of i

// Fills the rule table from the two masks (bits 9..15 ignored) and the bit-count table.
void build_rule_tables();

}  // namespace morvel
