/*
 * Checks how read_pattern follows the "#I" lines of lif files: where included cells land, how
 * names become paths, what happens to texts, and how failures are reported. Tests write their
 * files into the fixture's directory and read top.lif, mostly through read_top, then compare the
 * plane, the texts and the PatternReadError. Failures come in two kinds: a missing include or too
 * deep a nesting leaves the plane untouched, while a box that cannot be had during placing keeps
 * the cells placed before it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "patterns/pattern_info.h"
#include "patterns/pattern_reader.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

// X and Y are multiples of 8, the side of a box, so small offsets map plainly to boxes: columns 0
// to 7 share one and column 9 is in the next. The box limit test relies on this.
constexpr uint32_t X = 100000;
constexpr uint32_t Y = 200000;

class IncludeTest : public PatternTest {
  protected:
    bool read_top(const std::string& content, PatternReadError* error = nullptr) {
        return read_pattern(write("top.lif", content).c_str(), X, Y, error);
    }
};

TEST_F(IncludeTest, IncludedCellsUseTheIncludeOffsetAndLaterRowsTheNewBlockOffset) {
    write("sub.lif", "#P 1 0\n*\n");
    ASSERT_TRUE(read_top("*\n#I sub 5 5\n*\n#P\n*\n"));
    EXPECT_EQ(live_cells(),
              (Cells{{X, Y}, {X + 5 + 1, Y + 5 + 1}, {X + 5, Y + 5 + 2}, {X, Y + 4}}));
}

// After "#R" lines are read as "x y" pairs. The "#P" in sub.lif changes the mode for that file
// alone, so "1 1" is still a pair and lands at (10 + 1, 20 + 1).
TEST_F(IncludeTest, PlacementModeSurvivesTheInclude) {
    write("sub.lif", "#P 0 0\n");
    ASSERT_TRUE(read_top("#R 0 0\n#I sub 10 20\n1 1\n"));
    EXPECT_EQ(live_cells(), (Cells{{X + 11, Y + 21}}));
}

TEST_F(IncludeTest, NamesGetTheExtensionOnlyWithoutADot) {
    struct NameCase {
        const char* include_line;
        const char* file_opened;
    };
    for (const NameCase& c : {NameCase{"#I sub\n", "sub.lif"}, NameCase{"#I sub.pat\n", "sub.pat"},
                              NameCase{"#I\n", ".lif"}, NameCase{"#I   \t\n", ".lif"}}) {
        SCOPED_TRACE(c.include_line);
        write(c.file_opened, "*\n");
        ASSERT_TRUE(read_top(c.include_line));
        EXPECT_EQ(live_cells(), (Cells{{X, Y}}));
        // Removed so that a later case cannot pass by opening a file left by an earlier one.
        std::filesystem::remove(directory / c.file_opened);
        clear_plane();
    }
}

TEST_F(IncludeTest, IncludedFileDiscardsTheTextsCollectedSoFar) {
    write("sub.lif", "#N Sub\n#C inner\n");
    ASSERT_TRUE(read_top("#N Top\n#C outer\n#I sub\n#N After\n"));
    EXPECT_STREQ(file_description, "Sub,After");
    EXPECT_STREQ(file_comments, "inner");
}

// The two leaf files differ in their number of cells, so the single expected cell proves that
// leaf.lif beside top.lif was opened and not the one beside middle.lif.
TEST_F(IncludeTest, NamesResolveAgainstTheTopFileDirectoryWithoutChangingTheWorkingDirectory) {
    std::filesystem::create_directory(directory / "sub");
    write("sub/middle.lif", "#I leaf 1 1\n");
    write("leaf.lif", "*\n");
    write("sub/leaf.lif", "**\n");
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_TRUE(read_top("#I sub/middle\n"));
    EXPECT_EQ(live_cells(), (Cells{{X + 1, Y + 1}}));
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(IncludeTest, RelativeTopPathResolvesIncludesFromTheWorkingDirectory) {
    write("sub.lif", "*\n");
    write("top.lif", "#I sub 2 3\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    const bool ok = read_pattern("top.lif", X, Y);
    // Restored before the assertion, which returns from the test on failure and would leave later
    // tests in the wrong directory.
    std::filesystem::current_path(before);
    ASSERT_TRUE(ok);
    EXPECT_EQ(live_cells(), (Cells{{X + 2, Y + 3}}));
}

TEST_F(IncludeTest, AbsoluteIncludeNameIsUsedAsItIs) {
    write("abs.lif", "*\n");
    ASSERT_TRUE(read_top("#I " + path("abs.lif") + "\n"));
    EXPECT_EQ(live_cells(), (Cells{{X, Y}}));
}

// A box that cannot be had stops the read at its first cell, in the file and at the line of that
// cell, with the cells before it placed; here all boxes lie in one row of boxes and the third
// box's first cell is in the included file.
TEST_F(IncludeTest, ABoxThatCannotBeHadIsReportedAtItsFirstCellInItsOwnFile) {
    write("sub.lif", "#R 0 0\n1 1\n17 1\n");
    const std::string top = "#R 0 0\n0 0\n9 0\n#I sub\n25 2\n2 0\n";
    struct Stop {
        uint32_t records;
        Cells placed;
        const char* file;
        uint32_t line;
        uint32_t include_line;  // 0: not in an included file
    };
    const Cells all = {{X, Y},          {X + 9, Y},      {X + 1, Y + 1},
                       {X + 17, Y + 1}, {X + 25, Y + 2}, {X + 2, Y}};
    const Stop stops[] = {
        {0, {}, "top.lif", 2, 0},
        {1, {{X, Y}}, "top.lif", 3, 0},
        {2, {{X, Y}, {X + 9, Y}, {X + 1, Y + 1}}, "sub.lif", 3, 4},
        {3, {{X, Y}, {X + 9, Y}, {X + 1, Y + 1}, {X + 17, Y + 1}}, "top.lif", 5, 0},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.records);
        clear_plane();
        set_box_record_limit(stop.records);
        PatternReadError error;
        EXPECT_FALSE(read_top(top, &error));
        EXPECT_EQ(error.failure, PatternReadFailure::out_of_memory);
        EXPECT_EQ(live_cells(), stop.placed);
        EXPECT_EQ(error.path, path(stop.file));
        EXPECT_EQ(error.line, stop.line);
        EXPECT_EQ(error.included_from, stop.include_line == 0 ? "" : path("top.lif"));
        EXPECT_EQ(error.include_line, stop.include_line);
    }
    clear_plane();
    set_box_record_limit(4);
    ASSERT_TRUE(read_top(top));
    EXPECT_EQ(live_cells(), all);
}

// The whole read is checked before a cell is placed: a missing include, even after cells and
// texts, leaves the plane and the pattern texts as they were.
TEST_F(IncludeTest, MissingIncludeFailsTheWholeReadAndChangesNothing) {
    set_cells({{1, 1}});
    assign_bounded(file_description, file_description_size, "old", 3);
    assign_bounded(file_comments, file_comments_size, "kept", 4);
    write("sub.lif", "#N sub\n#O someone\n*\n#I nowhere\n");
    PatternReadError error;
    EXPECT_FALSE(read_top("#N top\n*\n#I sub\n*\n", &error));
    EXPECT_EQ(live_cells(), (Cells{{1, 1}}));
    EXPECT_STREQ(file_description, "old");
    EXPECT_STREQ(file_comments, "kept");
    EXPECT_STREQ(file_owner, "lab");
    EXPECT_EQ(error.failure, PatternReadFailure::cannot_open);
    EXPECT_EQ(error.path, path("nowhere.lif"));
    EXPECT_EQ(error.included_from, path("sub.lif"));
    EXPECT_EQ(error.include_line, 4u);

    EXPECT_FALSE(read_top("*\n#I nowhere\n*\n", &error));
    EXPECT_EQ(error.failure, PatternReadFailure::cannot_open);
    EXPECT_EQ(error.path, path("nowhere.lif"));
    EXPECT_EQ(error.included_from, path("top.lif"));
    EXPECT_EQ(error.include_line, 2u);
    // The middle part is the system's own text for a file that does not exist.
    EXPECT_EQ(describe_read_error(error), "cannot open \"" + path("nowhere.lif") +
                                              "\": No such file or directory (included from \"" +
                                              path("top.lif") + "\" line 2)");
}

TEST_F(IncludeTest, NestingIsBoundedSoThatSelfAndCircularIncludesFail) {
    PatternReadError error;
    EXPECT_FALSE(read_top("*\n#I top\n", &error));
    EXPECT_EQ(error.failure, PatternReadFailure::includes_too_deep);
    // The star stands before the include at every level, so this shows that the depth is checked
    // before any cell is placed.
    EXPECT_TRUE(live_cells().empty());

    write("a.lif", "#I b\n");
    write("b.lif", "#I a\n");
    EXPECT_FALSE(read_top("#I a\n", &error));
    EXPECT_EQ(error.failure, PatternReadFailure::includes_too_deep);
}

TEST_F(IncludeTest, ChainOfMaximumDepthReadsAndOneMoreFails) {
    for (int level = 1; level <= max_include_depth + 1; ++level) {
        write("level" + std::to_string(level) + ".lif",
              "#I level" + std::to_string(level + 1) + " 1 0\n");
    }
    // Ends the chain at the deepest level allowed. Each of the max_include_depth includes adds 1
    // to x, hence the expected X + max_include_depth.
    write("level" + std::to_string(max_include_depth) + ".lif", "*\n");
    ASSERT_TRUE(read_top("#I level1 1 0\n"));
    EXPECT_EQ(live_cells(), (Cells{{X + max_include_depth, Y}}));

    write("level" + std::to_string(max_include_depth) + ".lif",
          "#I level" + std::to_string(max_include_depth + 1) + "\n");
    // The file one level too deep must exist, or the read could fail with cannot_open instead of
    // the depth limit.
    write("level" + std::to_string(max_include_depth + 1) + ".lif", "*\n");
    PatternReadError error;
    EXPECT_FALSE(read_top("#I level1 1 0\n", &error));
    EXPECT_EQ(error.failure, PatternReadFailure::includes_too_deep);
}

TEST_F(IncludeTest, IncludingADirectoryFails) {
    PatternReadError error;
    // "." contains a dot, so no extension is added and the name leads to the directory of top.lif
    // itself.
    EXPECT_FALSE(read_top("#I .\n", &error));
    EXPECT_EQ(error.failure, PatternReadFailure::not_a_regular_file);
}

}  // namespace
}  // namespace morvel::testing
