/*
 * Saves patterns of different size and density, clears the plane, reads the file back and compares
 * cells and texts. Each case also says which of two forms the file must take, a picture marked by
 * "#P" or a list of cells, and the form decides where the pattern lands when read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "patterns/pattern_info.h"
#include "patterns/pattern_reader.h"
#include "patterns/pattern_writer.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

// The offsets handed to read_pattern, far from every pattern's own place, so that cells left at
// their saved position would show.
constexpr uint32_t X = 100000;
constexpr uint32_t Y = 200000;

// `count` cells spanning a width × height area at (left, top): its two corners and cells drawn
// from a fixed sequence.
Cells scattered(uint32_t left, uint32_t top, uint32_t width, uint32_t height, int count) {
    Cells cells;
    uint64_t state = 12345;
    // With both corners in, the area spanned is exactly width by height, whatever the sequence
    // draws.
    cells.insert({left, top});
    cells.insert({left + width - 1, top + height - 1});
    // A cell drawn twice does not grow the set, so the loop runs until there are count different
    // cells. The count must not exceed width × height, or it would never end; DenseBlob takes 3000
    // of 10800.
    while (cells.size() < static_cast<std::size_t>(count)) {
        // Wraps modulo 2^64. The shifts below skip the lowest bits, which repeat after short
        // periods in such a sequence.
        state = state * 6364136223846793005u + 1442695040888963407u;
        const uint32_t x = static_cast<uint32_t>(state >> 33) % width;
        const uint32_t y = static_cast<uint32_t>(state >> 13) % height;
        cells.insert({left + x, top + y});
    }
    return cells;
}

Cells filled_rows(uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
    Cells cells;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            cells.insert({left + x, top + y});
        }
    }
    return cells;
}

struct RoundTripCase {
    const char* name;
    Cells cells;
    // Whether the file must hold a "#P" picture; otherwise a list is expected.
    bool picture;
};

// Found by the test library through the argument's namespace; without it a failing case would not
// be shown by its name.
void PrintTo(const RoundTripCase& row, std::ostream* out) {
    *out << row.name;
}

class RoundTripTest : public PatternTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, SavedPatternReadsBackAsTheSameCellsAndTexts) {
    set_cells(GetParam().cells);
    assign_bounded(file_description, file_description_size, "Round", 5);
    // The empty middle line must survive as well. The 14 characters are 5 + 2 + 2 + 5.
    assign_bounded(file_comments, file_comments_size, "first\r\n\r\nthird", 14);
    ASSERT_TRUE(save_pattern(path("saved.lif").c_str()));
    const std::string text = read_file(path("saved.lif"));
    EXPECT_EQ(text.find("#P\r\n") != std::string::npos, GetParam().picture);

    clear_plane();
    // Emptied so that the owner compared below has to come from the file.
    file_owner[0] = '\0';
    ASSERT_TRUE(read_pattern(path("saved.lif").c_str(), X, Y));
    const Cells read_back = live_cells();
    EXPECT_EQ(normalised(read_back), normalised(GetParam().cells));
    EXPECT_STREQ(file_description, "Round");
    EXPECT_STREQ(file_comments, "first\r\n\r\nthird");
    EXPECT_STREQ(file_owner, "lab Mon Jan 03 10:20:30 1994");

    // A list is read in absolute placement, so its corner lands on the view's corner; a picture
    // lands at the offsets, lower by the six lines before its first row.
    uint32_t min_x = UINT32_MAX;
    uint32_t min_y = UINT32_MAX;
    for (const Cell& cell : read_back) {
        min_x = std::min(min_x, cell.first);
        min_y = std::min(min_y, cell.second);
    }
    if (GetParam().picture) {
        EXPECT_EQ(min_x, X);
        // The six lines are #N, #O, three of #C and #P, so the first row lies at 200006. Another
        // comment line in the text above would move it.
        EXPECT_EQ(min_y, Y + 6);
    } else {
        EXPECT_EQ(min_x, view_column);
        EXPECT_EQ(min_y, view_row);
    }
}

Cells glider() {
    return {{4001, 9000}, {4002, 9001}, {4000, 9002}, {4001, 9002}, {4002, 9002}};
}

// The two filled cases differ only in width, 510 against 600, so it is the width alone that turns
// the second into a list. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Forms, RoundTripTest,
    ::testing::Values(
        RoundTripCase{"Glider", glider(), true},
        RoundTripCase{"DenseBlob", scattered(70000, 80000, 120, 90, 3000), true},
        RoundTripCase{"WidestPicture", filled_rows(9000, 9000, 510, 3), true},
        RoundTripCase{"DenseButTooWideForAPicture", filled_rows(9000, 9000, 600, 3), false},
        RoundTripCase{"SparseCells", scattered(3000000000u, 10, 3000, 2000, 400), false},
        RoundTripCase{"WiderAndTallerThan40000", scattered(123456, 654321, 45000, 41000, 300),
                      false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace morvel::testing
