/*
 * Checks the lookup tables against rules worked out cell by cell. The rule table tests set the two
 * masks, call build_rule_tables and then read entries through rule_index, so the masks have to be
 * in place before the build. The other tests read the bit count and spread tables directly,
 * comparing fixed entries and, for the spread tables, recomputing each column of all 256 rows.
 */
#include <vector>

#include "engine/generation_step.h"
#include "engine/tests/plane_fixture.h"

namespace morvel::testing {
namespace {

using RuleTablesTest = PlaneTest;

// Four cells given cell 3 first, as the index packs them.
uint32_t rule_index(uint32_t n3, uint32_t n2, uint32_t n1, uint32_t n0, uint32_t states) {
    // Each count takes one hex digit and the four states the lowest one, so rule_index(3, 2, 3, 0,
    // 4) is 0x32304.
    return (n3 << 16) | (n2 << 12) | (n1 << 8) | (n0 << 4) | states;
}

// Bit k of the entry is the next state of cell k, matching bit k of the states in the index.
struct RuleEntryCase {
    const char* name;
    uint16_t birth;
    uint16_t survive;
    uint32_t index;
    uint8_t entry;
};

TEST_F(RuleTablesTest, Entries) {
    // In 0x32304 only cell 2 is live. Cells 3 and 1 are dead with 3 neighbours and are born, cell
    // 2 survives with 2, and cell 0 stays dead with 0, which gives 0b1110.
    const RuleEntryCase cases[] = {
        {"dead cells with 3,0,2,3: cells 3 and 0 born", 8, 12, rule_index(3, 0, 2, 3, 0), 0b1001},
        {"live cells with 2,3,4,1: cells 3 and 2 survive", 8, 12, rule_index(2, 3, 4, 1, 0xF),
         0b1100},
        {"blinker centre row from the worked example", 8, 12, 0x32304, 0b1110},
        {"blinker end rows from the worked example", 8, 12, 0x21204, 0},
        {"no survival: live cells with 2,3,3,2 die", 8, 0, rule_index(2, 3, 3, 2, 0xF), 0},
        {"mixed states, highest index", 8, 12, rule_index(8, 8, 8, 8, 0xF), 0},
        {"birth on 0 and 8, survival on 0", 0x101, 1, rule_index(0, 8, 1, 0, 0b0101), 0b1001},
    };
    for (const RuleEntryCase& c : cases) {
        birth_mask = c.birth;
        survive_mask = c.survive;
        build_rule_tables();
        EXPECT_EQ(rule_table[c.index], c.entry) << c.name;
    }
}

// Every meaningful entry against the per-cell rule, for a few rules.
TEST_F(RuleTablesTest, EveryEntryFollowsTheMasks) {
    const std::pair<uint16_t, uint16_t> rules[] = {{8, 12}, {8, 0}, {0x1FF, 0x1FF}, {0x49, 0x1A5}};
    for (auto [birth, survive] : rules) {
        birth_mask = birth;
        survive_mask = survive;
        build_rule_tables();
        // The counter is read as four base-9 digits, one neighbour count each, so it visits all
        // 6561 combinations of 0..8. The top digit needs no remainder, since 6560 / 729 is 8.
        for (uint32_t counts = 0; counts < 9 * 9 * 9 * 9; ++counts) {
            const uint32_t n[4] = {counts % 9, counts / 9 % 9, counts / 81 % 9, counts / 729};
            for (uint32_t states = 0; states < 16; ++states) {
                uint32_t expected = 0;
                for (unsigned k = 0; k < 4; ++k) {
                    // The cell's present state picks the mask, and its neighbour count picks the
                    // bit in it.
                    const uint16_t mask = (states >> k) & 1 ? survive : birth;
                    expected |= ((mask >> n[k]) & 1u) << k;
                }
                const uint32_t index = rule_index(n[3], n[2], n[1], n[0], states);
                ASSERT_EQ(rule_table[index], expected)
                    << "birth " << birth << " survive " << survive << " index " << index;
            }
        }
    }
}

// The entries the table defines: those whose four neighbour counts are 0..8. The others are
// never written nor read, so they are not compared (and may be uninitialised memory).
std::vector<uint8_t> defined_entries() {
    // The entries are gathered in a fixed order, so two results can be compared element by
    // element.
    std::vector<uint8_t> entries;
    for (uint32_t counts = 0; counts < 9 * 9 * 9 * 9; ++counts) {
        for (uint32_t states = 0; states < 16; ++states) {
            entries.push_back(rule_table[rule_index(counts / 729, counts / 81 % 9, counts / 9 % 9,
                                                    counts % 9, states)]);
        }
    }
    return entries;
}

TEST_F(RuleTablesTest, MaskBitsAboveEightChangeNothing) {
    birth_mask = 0x28;
    survive_mask = 0x0C;
    build_rule_tables();
    // This has to be a copy, because the second build writes to the same table.
    const std::vector<uint8_t> plain = defined_entries();
    // 0xFE00 sets bits 9 to 15, which no cell can select because it has at most eight neighbours.
    birth_mask = 0x28 | 0xFE00;
    survive_mask = 0x0C | 0x0200;
    build_rule_tables();
    EXPECT_EQ(defined_entries(), plain);
}

TEST_F(RuleTablesTest, BitCounts) {
    EXPECT_EQ(bit_count_table[0], 0);
    EXPECT_EQ(bit_count_table[0xFFFF], 16);
    EXPECT_EQ(bit_count_table[0x8001], 2);
    EXPECT_EQ(bit_count_table[0x5A5A], 8);
}

// Each hex digit is the count for one column, with column 0 lowest. Row 3 has columns 0 and 1
// live: counting the column itself gives 2, 2, 1, hence 0x122, while counting just the two sides
// gives 1, 1, 1, hence 0x111.
TEST(SpreadTablesTest, EntriesGivenAndEveryEntryFromItsRule) {
    EXPECT_EQ(RowSpreadTable[1], 0x11u);
    EXPECT_EQ(RowSpreadTable[2], 0x111u);
    EXPECT_EQ(RowSpreadTable[3], 0x122u);
    EXPECT_EQ(RowSpreadTable[255], 0x23333332u);
    EXPECT_EQ(SideSpreadTable[1], 0x10u);
    EXPECT_EQ(SideSpreadTable[2], 0x101u);
    EXPECT_EQ(SideSpreadTable[3], 0x111u);
    EXPECT_EQ(SideSpreadTable[255], 0x12222221u);
    for (unsigned row = 0; row < 256; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Columns outside the row count as dead, which is why the end digits for row 255 are
            // one lower than the inner ones.
            auto live = [row](int c) { return c >= 0 && c < 8 && ((row >> c) & 1) != 0; };
            const unsigned side = live(column - 1) + live(column + 1);
            const unsigned all = side + live(column);
            ASSERT_EQ((RowSpreadTable[row] >> (4 * column)) & 0xF, all) << row << " " << column;
            ASSERT_EQ((SideSpreadTable[row] >> (4 * column)) & 0xF, side) << row << " " << column;
        }
    }
}

}  // namespace
}  // namespace morvel::testing
