/*
 * Checks the conversion between rule texts and neighbour masks, and that applying a rule reaches
 * the engine's stepping as well as its masks.
 */
#include "patterns/life_rule.h"

#include <gtest/gtest.h>

#include "engine/generation_step.h"
#include "engine/rule_tables.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

TEST(LifeRule, ReadsTwoStateMooreRulesInEveryNotation) {
    struct RuleCase {
        const char* text;
        bool ok;
        uint16_t birth;
        uint16_t survive;
    };
    // Bit n stands for n neighbours: 0x048 is 3 and 6, 0x00C is 2 and 3, and 0x1FF is all counts
    // from 0 to 8. Without letters survival comes first, so "/3" means birth on 3 and no survival.
    // A repeated digit, as in B33, counts once.
    for (const RuleCase& c : {
             RuleCase{"B3/S23", true, 0x008, 0x00C},
             RuleCase{"b36/s23", true, 0x048, 0x00C},
             RuleCase{"S23/B36", true, 0x048, 0x00C},
             RuleCase{"23/36", true, 0x048, 0x00C},  // survival first
             RuleCase{" B3/S23 ", true, 0x008, 0x00C},
             RuleCase{"B012345678/S012345678", true, 0x1FF, 0x1FF},
             RuleCase{"B/S", true, 0, 0},
             RuleCase{"/3", true, 0x008, 0},
             RuleCase{"B33/S2", true, 0x008, 0x004},
             RuleCase{"B3/S29", false, 0, 0},         // nine neighbours
             RuleCase{"B2/S34H", false, 0, 0},        // hexagonal
             RuleCase{"B3/S23V", false, 0, 0},        // von Neumann
             RuleCase{"23/3/3", false, 0, 0},         // three states
             RuleCase{"B2-a/S12", false, 0, 0},       // not totalistic
             RuleCase{"B3/S23:T64,64", false, 0, 0},  // a bounded plane
             RuleCase{"B3/B23", false, 0, 0},
             RuleCase{"B3", false, 0, 0},
             RuleCase{"Life", false, 0, 0},
             RuleCase{"", false, 0, 0},
         }) {
        // An accepted rule uses bits 0 to 8 at most, so this start value cannot be mistaken for a
        // result, not even for the zero masks of "B/S".
        LifeRule rule{0xFFFF, 0xFFFF};
        EXPECT_EQ(parse_life_rule(c.text, rule), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(rule, (LifeRule{c.birth, c.survive})) << c.text;
        } else {
            EXPECT_EQ(rule, (LifeRule{0xFFFF, 0xFFFF}))
                << "a refused rule changes nothing: " << c.text;
        }
    }
}

TEST(LifeRule, NotationListsBirthThenSurvivalInIncreasingOrder) {
    EXPECT_EQ(life_rule_notation({0x048, 0x00C}), "B36/S23");
    EXPECT_EQ(life_rule_notation({0, 0}), "B/S");
    EXPECT_EQ(life_rule_notation({0x1FF, 0x001}), "B012345678/S0");
}

class ApplyLifeRuleTest : public PatternTest {};

// The cells fill rows 0 and 2 over columns 0 to 2, which gives the empty cell {1, 1} six
// neighbours. Bit 6 is set in 0x048, so one step must bring it to life; B3/S23 would leave it
// dead.
TEST_F(ApplyLifeRuleTest, ChangesTheEngineRuleAndItsTables) {
    apply_life_rule({0x048, 0x00C});  // HighLife
    EXPECT_EQ(birth_mask, 0x048);
    EXPECT_EQ(survive_mask, 0x00C);
    EXPECT_EQ(current_life_rule(), (LifeRule{0x048, 0x00C}));
    // A cell with six neighbours is born only under the new tables.
    set_cells({{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}});
    generation_step();
    EXPECT_EQ(live_cells().count({1, 1}), 1u);
}

}  // namespace
}  // namespace morvel::testing
