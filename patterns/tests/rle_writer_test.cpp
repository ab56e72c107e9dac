/*
 * Writes the plane as an RLE file and compares the text with the exact bytes expected, or reads it
 * back and compares the cells. The fixture puts the file in its own directory, and the tests steer
 * the writer through shared state: the plane, the rule and the file_ texts. That state must be set
 * before written() is called.
 */
#include "patterns/rle_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/generation_step.h"
#include "patterns/life_rule.h"
#include "patterns/load_pattern.h"
#include "patterns/pattern_info.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

class RleWriterTest : public PatternTest {
  protected:
    std::string written() {
        // The file is written anew at each call. EXPECT is used since ASSERT can't stand in a
        // function that returns a value.
        const std::string file = path("out.rle");
        EXPECT_TRUE(write_rle_file(file.c_str()));
        return read_file(file);
    }
};

TEST_F(RleWriterTest, WritesTextsHeaderAndRuns) {
    assign_bounded(file_description, file_description_size, "Glider", 6);
    assign_bounded(file_comments, file_comments_size, "first\r\nsecond", 13);
    // Bit n stands for n neighbours, births first: bits 3 and 6 give B36, bits 2 and 3 give S23.
    apply_life_rule({(1u << 3) | (1u << 6), (1u << 2) | (1u << 3)});
    set_cells({{101, 50}, {102, 51}, {100, 52}, {101, 52}, {102, 52}});
    EXPECT_EQ(written(),
              "#N Glider\r\n#O lab\r\n#C first\r\n#C second\r\n"
              "x = 3, y = 3, rule = B36/S23\r\nbo$2bo$3o!\r\n");
}

TEST_F(RleWriterTest, EmptyPlaneIsAnEmptyPicture) {
    file_owner[0] = '\0';
    EXPECT_EQ(written(), "x = 0, y = 0, rule = B3/S23\r\n!\r\n");
}

// Gaps between rows become one "$" with a count, and cell lines stay within 70 characters.
TEST_F(RleWriterTest, LongAndSparsePatternsReadBackAsTheyWere) {
    Cells cells;
    for (uint32_t i = 0; i < 400; ++i) {
        // For i = 50 this is column 350 % 311 = 39 and row 2500 % 97 + 100000 = 100075, so a large
        // gap of empty rows lies between the two groups.
        cells.insert({7 * i % 311, i * i % 97 + (i % 5 == 0 ? 100000 : 0)});
    }
    cells.insert({4294967295u, 0});  // a row as wide as the plane allows
    set_cells(cells);
    const std::string text = written();
    std::size_t start = text.find("\r\n", text.find("x = ")) + 2;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_LE(end - start, max_rle_line);
        start = end + 2;
    }
    clear_plane();
    // Placed with its middle on the middle it had: the cells come back where they were.
    CheckedPattern pattern;
    PatternReadError error;
    ASSERT_TRUE(check_pattern_text(text, "out.rle", pattern, error)) << describe_read_error(error);
    EXPECT_EQ(pattern.format, PatternFormat::rle);
    ASSERT_TRUE(place_pattern(pattern, static_cast<uint32_t>(pattern.middle_x),
                              static_cast<uint32_t>(pattern.middle_y), error));
    EXPECT_EQ(live_cells(), cells);
}

TEST_F(RleWriterTest, RunningPlaneIsWrittenAsItsLiveCells) {
    set_cells({{10, 10}, {11, 10}, {12, 10}});  // a blinker, then a step
    generation_step();
    // Searched for rather than compared whole, because the owner line comes before the header. The
    // row of three has become a column of three at x = 11.
    EXPECT_NE(written().find("x = 1, y = 3, rule = B3/S23\r\no$o$o!\r\n"), std::string::npos);
}

}  // namespace
}  // namespace morvel::testing
