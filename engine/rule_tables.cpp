#include "engine/rule_tables.h"

namespace morvel {

uint16_t birth_mask = 8;
uint16_t survive_mask = 12;
uint8_t* rule_table = nullptr;
uint8_t* bit_count_table = nullptr;

namespace {

constexpr unsigned max_neighbours = 8;
constexpr unsigned cell_choices = 2 * (max_neighbours + 1);  // a state and a count

// One cell's part of a table index and of the entry there.
struct CellPart {
    uint32_t index_bits;
    uint8_t entry_bits;
};

}  // namespace

void build_rule_tables() {
    // For cell k of the four, each of its 18 choices of state s and count n adds
    // (n << (4 + 4k)) | (s << k) to the index and its next state << k to the entry: the index of
    // four cells is the sum of their parts and the entry the union, so the loops only add.
    CellPart parts[4][cell_choices];
    for (unsigned k = 0; k < 4; ++k) {
        for (unsigned s = 0; s < 2; ++s) {
            const uint16_t mask = s != 0 ? survive_mask : birth_mask;
            for (unsigned n = 0; n <= max_neighbours; ++n) {
                parts[k][s * (max_neighbours + 1) + n] = {
                    (n << (4 + 4 * k)) | (s << k), static_cast<uint8_t>(((mask >> n) & 1u) << k)};
            }
        }
    }
    for (const CellPart& c3 : parts[3]) {
        for (const CellPart& c2 : parts[2]) {
            const uint32_t index32 = c3.index_bits + c2.index_bits;
            const uint8_t entry32 = c3.entry_bits | c2.entry_bits;
            for (const CellPart& c1 : parts[1]) {
                const uint32_t index321 = index32 + c1.index_bits;
                const uint8_t entry321 = entry32 | c1.entry_bits;
                for (const CellPart& c0 : parts[0]) {
                    rule_table[index321 + c0.index_bits] = entry321 | c0.entry_bits;
                }
            }
        }
    }
    // Each value has the bits of its upper fifteen bits and its lowest bit.
    bit_count_table[0] = 0;
    for (uint32_t i = 1; i < bit_count_table_size; ++i) {
        bit_count_table[i] = static_cast<uint8_t>(bit_count_table[i >> 1] + (i & 1u));
    }
}

}  // namespace morvel
