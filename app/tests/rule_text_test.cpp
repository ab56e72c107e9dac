/*
 * Checks the conversion between rule digits and a neighbour-count mask in both directions, one
 * table each, where digit n stands for bit n.
 */
#include "app/rule_text.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

struct TextToMaskCase {
    const char* name;
    const char* text;
    std::uint16_t mask;
};

TEST(RuleText, TextToMask) {
    // Reading stops at the first character that is no digit: "3a6" gives bit 3 alone, 0b1000, and
    // the 6 is never reached.
    const TextToMaskCase cases[] = {
        {"Conway's survival", "23", 0b1100},
        {"order does not matter", "32", 0b1100},
        {"repetition does not matter", "3223", 0b1100},
        {"a comma ends the digits", "2,3", 0b100},
        {"a letter ends the digits", "3a6", 0b1000},
        {"empty: nothing", "", 0},
        {"leading blank: nothing", " 3", 0},
        {"birth on 0", "0", 0b1},
        {"every count", "012345678", 0x1FF},
        {"9 sets bit 9", "239", 0b10'0000'1100},
    };
    for (const TextToMaskCase& c : cases) {
        EXPECT_EQ(rule_text_to_mask(c.text), c.mask) << c.name;
    }
}

struct MaskToTextCase {
    const char* name;
    std::uint16_t mask;
    const char* text;
};

TEST(RuleText, MaskToText) {
    // The directions are not exact inverses: "239" sets bit 9, but 0xFE08, bits 3 and 9 to 15,
    // comes back as "3".
    const MaskToTextCase cases[] = {
        {"Conway's survival", 0b1100, "23"},
        {"empty mask", 0, ""},
        {"every count, ascending", 0x1FF, "012345678"},
        {"bits above 8 are not shown", 0xFE08, "3"},
        {"HighLife birth", 0b100'1000, "36"},
    };
    for (const MaskToTextCase& c : cases) {
        EXPECT_EQ(rule_mask_to_text(c.mask), c.text) << c.name;
    }
}

}  // namespace
}  // namespace morvel
