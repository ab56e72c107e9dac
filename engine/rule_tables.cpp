#include "engine/rule_tables.h"

namespace morvel {

uint16_t birth_mask = 8;
uint16_t survive_mask = 12;
uint8_t* rule_table = nullptr;
uint8_t* bit_count_table = nullptr;

namespace {

constexpr unsigned max_neighbours = 8;

// Next state of one cell with `neighbours` live neighbours: bit 0 of the result.
uint32_t next_state(uint32_t state, uint32_t neighbours) {
    const uint16_t mask = state != 0 ? survive_mask : birth_mask;
    return (mask >> neighbours) & 1u;
}

}  // namespace

void build_rule_tables() {
    // For each cell k of the four, (neighbours << (4 + 4k)) | (state << k) contributes to the
    // index and next_state << k to the entry; the loops walk all 18^4 choices.
    for (uint32_t n3 = 0; n3 <= max_neighbours; ++n3) {
        for (uint32_t n2 = 0; n2 <= max_neighbours; ++n2) {
            for (uint32_t n1 = 0; n1 <= max_neighbours; ++n1) {
                for (uint32_t n0 = 0; n0 <= max_neighbours; ++n0) {
                    const uint32_t count_bits = (n3 << 16) | (n2 << 12) | (n1 << 8) | (n0 << 4);
                    for (uint32_t states = 0; states < 16; ++states) {
                        const uint32_t next =
                            (next_state(states & 8, n3) << 3) | (next_state(states & 4, n2) << 2) |
                            (next_state(states & 2, n1) << 1) | next_state(states & 1, n0);
                        rule_table[count_bits | states] = static_cast<uint8_t>(next);
                    }
                }
            }
        }
    }
    for (uint32_t i = 0; i < bit_count_table_size; ++i) {
        uint32_t bits = 0;
        for (uint32_t b = 0; b < 16; ++b) {
            bits += (i >> b) & 1u;
        }
        bit_count_table[i] = static_cast<uint8_t>(bits);
    }
}

}  // namespace morvel
