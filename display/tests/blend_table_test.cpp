/*
 * Checks how a generation number becomes a live colour: the mix of two neighbouring table entries,
 * the choice between that mix and cell_color, and the limits of the table. The tests set the blend
 * globals directly and rely on the fixture for the default table at their start.
 */
#include "display/blend_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "display/display_state.h"
#include "display_fixture.h"
#include "engine/life_plane.h"

namespace morvel::testing {
namespace {

class BlendTableTest : public DisplayTest {};

struct BlendCase {
    const char* name;
    std::uint16_t generation;
    COLORREF expected;
};

TEST_F(BlendTableTest, DefaultTableMovesFromColourToColourEvery32Generations) {
    // With 32 generations a phase, generation 40 is 8 steps into phase 1, green to blue: green is
    // 255 * 24 / 32 = 191 and blue 255 * 8 / 32 = 63, both rounded down. Phase 5 runs from the
    // last colour back to the first.
    const BlendCase cases[] = {
        {"generation 0 is pure red", 0, RGB(255, 0, 0)},
        {"generation 16 is half red, half green", 16, RGB(127, 127, 0)},
        {"generation 32 is pure green", 32, RGB(0, 255, 0)},
        {"generation 40 is a quarter of the way to blue", 40, RGB(0, 191, 63)},
        {"generation 160 is pure cyan", 160, RGB(0, 255, 255)},
        {"generation 176 is half cyan, half red", 176, RGB(127, 127, 127)},
        {"generation 192 is red again", 192, RGB(255, 0, 0)},
    };
    for (const BlendCase& c : cases) {
        EXPECT_EQ(blend_color(c.generation), c.expected) << c.name;
    }
}

TEST_F(BlendTableTest, SlowBlendStaysBetweenTheColoursOfItsPhase) {
    col_speed = 1000;
    // The step of 37 shares no factor with 1000, so the samples fall on many different positions
    // within the phases.
    for (unsigned generation = 0; generation < 65536; generation += 37) {
        const unsigned phase = generation / 1000;
        const COLORREF from = blend_colors[phase % blend_count];
        const COLORREF to = blend_colors[(phase + 1) % blend_count];
        const COLORREF mixed = blend_color(static_cast<std::uint16_t>(generation));
        for (const unsigned shift : {0u, 8u, 16u}) {
            const unsigned a = (from >> shift) & 0xFF;
            const unsigned b = (to >> shift) & 0xFF;
            const unsigned m = (mixed >> shift) & 0xFF;
            ASSERT_GE(m, std::min(a, b)) << "generation " << generation << " shift " << shift;
            ASSERT_LE(m, std::max(a, b)) << "generation " << generation << " shift " << shift;
        }
    }
}

TEST_F(BlendTableTest, DrawColourTakesTheLow16BitsOfTheGenerationCount) {
    color_advance = 1;
    // 65536 is not a multiple of 32 * 6: the colour jumps when the count passes it.
    generation_count = 65535;
    // 65535 is step 31 of phase 2047, and 2047 % 6 is 1: almost blue on the way from green. The
    // next count has low bits 0 and so starts again at red.
    const COLORREF before = choose_draw_color();
    generation_count = 65536;
    EXPECT_EQ(choose_draw_color(), RGB(255, 0, 0));
    EXPECT_EQ(draw_color, RGB(255, 0, 0));
    EXPECT_EQ(before, blend_color(65535));
    EXPECT_NE(before, RGB(255, 0, 0));

    // 16 * 4 divides 65536: with four colours there is no jump.
    blend_count = 4;
    col_speed = 16;
    generation_count = 65536 + 5;
    EXPECT_EQ(choose_draw_color(), blend_color(5));
}

TEST_F(BlendTableTest, DrawColourIsCellColourWithoutAdvanceOrWithoutABlend) {
    cell_color = RGB(1, 2, 3);
    generation_count = 40;
    EXPECT_EQ(choose_draw_color(), RGB(1, 2, 3)) << "advance off";

    color_advance = 1;
    EXPECT_EQ(choose_draw_color(), RGB(0, 191, 63)) << "advance on";
    // Both the speed and the count serve as divisors, so a zero in either has to lead to
    // cell_color before any mixing.
    col_speed = 0;
    EXPECT_EQ(choose_draw_color(), RGB(1, 2, 3)) << "col_speed 0 never divides";
    col_speed = 32;
    blend_count = 0;
    EXPECT_EQ(choose_draw_color(), RGB(1, 2, 3)) << "an empty table never divides";
}

TEST_F(BlendTableTest, TableHoldsTwentyColoursAndNoMore) {
    blend_count = 0;
    for (unsigned i = 0; i < max_blend_colors; ++i) {
        EXPECT_TRUE(append_blend_color(RGB(i, 0, 0)));
    }
    // The refused colour must leave both the count and the last entry as they were.
    EXPECT_FALSE(append_blend_color(RGB(99, 99, 99)));
    EXPECT_EQ(blend_count, max_blend_colors);
    EXPECT_EQ(blend_colors[max_blend_colors - 1], RGB(19, 0, 0));

    // A count that someone set past the table's end still reads only the table.
    blend_count = 500;
    // At speed 1 each generation is a phase of its own and shows a pure entry. With the count held
    // to 20, generation 20 reads entry 0 and 21 reads entry 1; with 500 they would read past the
    // array.
    col_speed = 1;
    EXPECT_EQ(blend_color(20), RGB(0, 0, 0));
    EXPECT_EQ(blend_color(21), RGB(1, 0, 0));

    set_default_blend_table();
    EXPECT_EQ(blend_count, 6);
    EXPECT_EQ(col_speed, 32);
    EXPECT_EQ(blend_colors[5], RGB(0, 255, 255));
}

}  // namespace
}  // namespace morvel::testing
