/*
 * Checks how pattern text becomes live cells and pattern texts, and what a failed read leaves
 * behind. The tests on files write their content into the fixture's scratch directory, call
 * read_pattern with the offsets X and Y, then compare the whole set of live cells or the global
 * texts with what is expected. Cases about layout are rows of one parameterised table, and those
 * about texts loop over a local table. The remaining tests cover the reported errors and the
 * default file extension, which needs no plane.
 */
#include "patterns/pattern_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "patterns/pattern_info.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

// The offsets given to the reader lie far from the view position, so an expected cell shows which
// of the two a line was placed from: picture and relative lines start at X and Y, absolute lines
// at VX and VY.
constexpr uint32_t X = 100000;
constexpr uint32_t Y = 200000;
constexpr uint32_t VX = PatternTest::view_column;
constexpr uint32_t VY = PatternTest::view_row;

class ReaderTest : public PatternTest {
  protected:
    // Overwrites the same file on each call and returns the reader's own result. Nothing here
    // clears the plane, so cells from two calls in one test add up. With the default null error,
    // the caller learns only whether the read succeeded.
    bool read(const std::string& content, PatternReadError* error = nullptr) {
        return read_pattern(write("pattern.lif", content).c_str(), X, Y, error);
    }
};

TEST_F(ReaderTest, WorkedExampleSetsNameAndThreeCells) {
    ASSERT_TRUE(read("#N Demo\n#P 0 0\n**\n#R 10 0\n3 4\n"));
    EXPECT_STREQ(file_description, "Demo");
    EXPECT_EQ(live_cells(), (Cells{{X, Y + 2}, {X + 1, Y + 2}, {X + 13, Y + 4}}));
}

struct PlacementCase {
    const char* name;
    std::string content;
    Cells expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const PlacementCase& row, std::ostream* out) {
    *out << row.name;
}

class PlacementTest : public ReaderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PlacesExactlyTheExpectedCells) {
    ASSERT_TRUE(read(GetParam().content));
    // The sets are compared whole, so a stray extra cell fails the case just as a missing one
    // does.
    EXPECT_EQ(live_cells(), GetParam().expected);
}

// With a "*" before it, a line of 600 characters whose second "*" is at position 550.
const std::string dots_then_star_at_550 = std::string(549, '.') + "*" + std::string(50, '.');

INSTANTIATE_TEST_SUITE_P(
    Lines, PlacementTest,
    ::testing::Values(
        PlacementCase{"EmptyFile", "", {}},
        PlacementCase{"PictureRowsWithoutTags", "*.\n.*\n*", {{X, Y}, {X + 1, Y + 1}, {X, Y + 2}}},
        PlacementCase{"PictureRowCountsFromFirstLineOfFile", "#P 3 -2\n.*\n", {{X + 4, Y - 1}}},
        PlacementCase{"RelativeLine", "#R 10 10\n1 2\n", {{X + 11, Y + 12}}},
        PlacementCase{"AbsoluteLineUsesViewNotOffsets", "1 2\n", {{VX + 1, VY + 2}}},
        PlacementCase{"AbsoluteTagKeepsBlockOffset",
                      "#R 10 10\n#A\n1 2\n*\n",
                      {{VX + 1, VY + 2}, {X + 10, Y + 10 + 3}}},
        PlacementCase{
            "LeadingBlanksAndTrailingText", "#R 0 0\n  \t-1 +2 cells\n", {{X - 1, Y + 2}}},
        PlacementCase{"StarsInAbsoluteModeArePictureRow", "**.\n", {{X, Y}, {X + 1, Y}}},
        PlacementCase{"NumbersInPictureModeAreEmptyRow", "#P\n5 7\n", {}},
        PlacementCase{"OneNumberIsPictureRow", "#R 1 1\n3 *\n", {{X + 3, Y + 2}}},
        PlacementCase{"CommaIsNotANumberSeparator", "#R 0 0\n1,2\n", {}},
        PlacementCase{"UnknownAndLowerCaseTagsCountAsLines", "#Z\n#p 9 9\n*\n", {{X, Y + 2}}},
        PlacementCase{"LowerCaseRelativeTagIsIgnored", "#r 5 5\n1 1\n", {{VX + 1, VY + 1}}},
        PlacementCase{"TabIsOneColumn", "\t*\n", {{X + 1, Y}}},
        PlacementCase{"CrLfLineEnds", "#P 1 1\r\n.*\r\n*\r\n", {{X + 2, Y + 2}, {X + 1, Y + 3}}},
        PlacementCase{"LoneCrEndsALine", "\r*\r*\n", {{X, Y + 1}, {X, Y + 2}}},
        PlacementCase{
            "NulBytesAreEmptyColumns", std::string("*\0*\n*", 5), {{X, Y}, {X + 2, Y}, {X, Y + 1}}},
        PlacementCase{"LineOf600CharactersIsTwoLines",
                      "*" + dots_then_star_at_550 + "\n*\n",
                      {{X, Y}, {X + 550 - 511, Y + 1}, {X, Y + 2}}},
        PlacementCase{"LineOf511CharactersIsFollowedByEmptyLine",
                      "*" + std::string(510, '.') + "\n*\n",
                      {{X, Y}, {X, Y + 2}}},
        PlacementCase{"OffsetsBeyond16Bits", "#R 40000 -70000\n0 0\n", {{X + 40000, Y - 70000}}},
        PlacementCase{"NumbersWrapModulo2To32", "#R 4294967296 -4294967297\n0 0\n", {{X, Y - 1}}},
        PlacementCase{"NumbersBeyond64BitsWrapToo",
                      "#R 1000000000000000000000000000000 -1000000000000000000000000000000\n0 0\n",
                      {{X + 1073741824u, Y + 3221225472u}}},
        PlacementCase{"BarePictureTagMeansOffsetZero", "#P 7 7\n#P\n*\n", {{X, Y + 2}}},
        PlacementCase{"PictureWrapsAtPlaneEdge", "#P -1 -1\n**\n", {{X - 1, Y}, {X, Y}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ReaderTest, TextTagsFillThePatternInformation) {
    struct TextCase {
        const char* name;
        std::string content;
        const char* description;
        const char* owner;
        const char* comments;
    };
    const std::vector<TextCase> cases = {
        {"NamesJoinWithComma", "#N Foo\n#N Bar\n", "Foo,Bar", "lab", ""},
        {"CommentsJoinWithCrLf", "#C one\r\n#C two\r\n", "", "lab", "one\r\ntwo"},
        {"LastOwnerWins", "#O first\n#O second\n", "", "second", ""},
        {"BlanksSkippedButNotTabs", "#N    \tname\n", "\tname", "lab", ""},
        {"TrailingBlanksKept", "#C x  \n", "", "lab", "x  "},
        {"EmptyTextStillJoins", "#N a\n#N\n#N b\n", "a,,b", "lab", ""},
        {"LastLineWithoutNewlineKeepsItsText", "#N Foo", "Foo", "lab", ""},
        {"NulEndsTheText", std::string("#N ab\0cd\n", 9), "ab", "lab", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stale values show what a read resets: a file without "#N" or "#C" must leave the
        // description and comments empty, while the owner stays "lab" until an "#O" line replaces
        // it. They are set again for each case because the previous read changed them.
        assign_bounded(file_description, file_description_size, "old", 3);
        assign_bounded(file_comments, file_comments_size, "old", 3);
        assign_bounded(file_owner, file_owner_size, "lab", 3);
        ASSERT_TRUE(read(c.content));
        EXPECT_STREQ(file_description, c.description);
        EXPECT_STREQ(file_owner, c.owner);
        EXPECT_STREQ(file_comments, c.comments);
    }
}

TEST_F(ReaderTest, TextsAreCutAtTheirCapacity) {
    // Each text is longer than its buffer, and the later "#N more" lines must add nothing to a
    // description that is already full. The comments would come to 10 * 200 characters plus 9 line
    // ends of 2, or 2018, and stop at 1023.
    std::string content = "#N " + std::string(300, 'n') + "\n#O " + std::string(400, 'o') + "\n";
    for (int i = 0; i < 10; ++i) {
        content += "#C " + std::string(200, 'c') + "\n#N more\n";
    }
    ASSERT_TRUE(read(content));
    EXPECT_EQ(std::string(file_description), std::string(255, 'n'));
    EXPECT_EQ(std::string(file_owner), std::string(255, 'o'));
    const std::string comments(file_comments);
    EXPECT_EQ(comments.size(), 1023u);
    // The first 204 characters are one whole comment, its CR LF and the start of the next, so the
    // join is checked as well as the cut.
    EXPECT_EQ(comments.substr(0, 204), std::string(200, 'c') + "\r\n" + "cc");
}

TEST_F(ReaderTest, MissingFileFailsWithoutTouchingTheTexts) {
    assign_bounded(file_description, file_description_size, "old", 3);
    PatternReadError error;
    EXPECT_FALSE(read_pattern(path("absent.lif").c_str(), X, Y, &error));
    EXPECT_EQ(error.failure, PatternReadFailure::cannot_open);
    EXPECT_EQ(error.path, path("absent.lif"));
    // A file that cannot be opened must leave the old description, although a successful read
    // would have cleared it.
    EXPECT_STREQ(file_description, "old");
    EXPECT_STREQ(file_owner, "lab");
    EXPECT_EQ(describe_read_error(error),
              "cannot open \"" + path("absent.lif") + "\": No such file or directory");
}

TEST_F(ReaderTest, DirectoryIsRefusedAsNotARegularFile) {
    PatternReadError error;
    EXPECT_FALSE(read_pattern(directory.c_str(), X, Y, &error));
    EXPECT_EQ(error.failure, PatternReadFailure::not_a_regular_file);
    EXPECT_EQ(describe_read_error(error), "\"" + directory.string() + "\" is not a regular file");
    EXPECT_TRUE(live_cells().empty());
}

TEST_F(ReaderTest, CellThatCannotBeAllocatedStopsTheReadAndKeepsEarlierCells) {
    PatternReadError error;
    // One cell per box, each on the second of its two lines.
    std::string content;
    // The blocks are 64 columns apart so that no two cells share a box. There must be more of them
    // than the boxes the limit allows, or the read would succeed.
    for (int row = 0; row < 2000; ++row) {
        content += "#R " + std::to_string(row * 64) + " 0\n0 0\n";
    }
    set_box_record_limit(1);
    EXPECT_FALSE(read(content, &error));
    EXPECT_EQ(error.failure, PatternReadFailure::out_of_memory);
    EXPECT_EQ(error.path, path("pattern.lif"));
    EXPECT_EQ(live_cells().size(), box_count);
    EXPECT_EQ(error.line, 2 * box_count + 2);
    EXPECT_EQ(ui.calls.back(),
              "message_box owner=main icon=exclamation caption=Morvel text=create(): malloc error");
}

TEST(AddLifExtension, AddsOnlyWhenThereIsNoDot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"glider", "glider.lif"}, {"sub.pat", "sub.pat"}, {"../glider", "../glider"}, {"", ".lif"},
        {"dir.d/x", "dir.d/x"},   {"a/b", "a/b.lif"},
    };
    // The pair is copied on purpose, since add_lif_extension changes the string it is given. A dot
    // anywhere counts, even in a directory name, so "dir.d/x" stays as it is.
    for (auto [name, expected] : cases) {
        add_lif_extension(name);
        EXPECT_EQ(name, expected);
    }
}

}  // namespace
}  // namespace morvel::testing
