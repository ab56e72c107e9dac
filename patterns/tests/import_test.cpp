/*
 * Loads patterns of several formats through load_pattern at one fixed position and compares the
 * outcome with tables. One parameterized test writes accepted contents to a file and checks the
 * format, cells, texts and rule that come back. A second one reads malformed files after putting
 * marker texts in place, and checks that the refusal is described and that plane, texts and rule
 * stay as they were. Single tests then cover the cell limit, format detection, includes and the
 * title. Expected cells are written as offsets and moved to the load position by one helper.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/rule_tables.h"
#include "patterns/load_pattern.h"
#include "patterns/pattern_info.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

constexpr uint32_t X = 4294967290u;  // near the edge: placements wrap as plane coordinates do
constexpr uint32_t Y = 300000;

// Unsigned addition wraps modulo 2^32, as the plane does, so no range check is needed: from X,
// offset 5 is column 4294967295 and offset 6 is column 0.
Cells at_offsets(const Cells& cells) {
    Cells moved;
    for (const Cell& cell : cells) {
        moved.insert({X + cell.first, Y + cell.second});
    }
    return moved;
}

const Cells glider = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

// One accepted file. The defaults describe a file without texts that names no rule. Members are
// filled in order, so a row with a rule has to spell out both texts first.
struct ImportCase {
    const char* name;
    std::string content;
    PatternFormat format;
    Cells cells;  // from the offsets
    const char* description = "";
    const char* comments = "";
    std::optional<LifeRule> rule = std::nullopt;
};

// GoogleTest finds this overload through the namespace of its argument; without it a failing row
// would be printed as raw bytes.
void PrintTo(const ImportCase& row, std::ostream* out) {
    *out << row.name;
}

class ImportTest : public PatternTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportTest, PlacesCellForCellWithTheTexts) {
    const ImportCase& c = GetParam();
    PatternLoad load;
    ASSERT_TRUE(load_pattern(write("pattern.txt", c.content).c_str(), X, Y, load))
        << describe_read_error(load.error);
    EXPECT_EQ(load.format, c.format);
    EXPECT_EQ(live_cells(), at_offsets(c.cells));
    EXPECT_STREQ(file_description, c.description);
    EXPECT_STREQ(file_comments, c.comments);
    EXPECT_EQ(load.rule, c.rule);
    // Bit n of a mask stands for n live neighbours: birth on 3 is 8, survival on 2 or 3 is 4 + 8 =
    // 12. The engine must have this rule when the file names none.
    const LifeRule conway{1u << 3, (1u << 2) | (1u << 3)};
    EXPECT_EQ(current_life_rule(), c.rule.value_or(conway));
    EXPECT_EQ(check_plane(), "");
}

// Birth on 3 or 6 is 8 + 64 = 72, survival on 2 or 3 is 12. "23/36" and "b36/s23" must both give
// this value, though the first puts survival in front.
const LifeRule high_life{(1u << 3) | (1u << 6), (1u << 2) | (1u << 3)};

// In RleRunsAndEmptyRows, 12o fills columns 0 to 11 of row 0, 3$ moves on to row 3, and b10ob
// fills columns 1 to 10 there. Life 1.06 cells are shifted so that their smallest column and row
// fall on the load position: around the origin these are -1 and -1, so "0 -1" becomes offset {1,
// 0}. In LifeOwnFormatStaysAsItWas the picture starts on the third line, which counts as row 2,
// and the -2 of #P brings it back to row 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImportTest,
    ::testing::Values(
        ImportCase{"RleGlider",
                   "#N Glider\n#C The smallest spaceship.\n#c Found in 1969.\n"
                   "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",
                   PatternFormat::rle, glider, "Glider",
                   "The smallest spaceship.\r\nFound in 1969.", LifeRule{8, 12}},
        ImportCase{"RleOverSeveralLinesWithCrLf",
                   "#N Glider\r\nx = 3, y = 3\r\nb\r\no$2\r\nbo$3o\r\n!\r\n", PatternFormat::rle,
                   glider, "Glider"},
        ImportCase{"RleWithoutTheEndMark", "x=3,y=3\nbo$2bo$3o", PatternFormat::rle, glider},
        ImportCase{"RleRuleSurvivalFirst", "x = 3, y = 3, rule = 23/36\nbo$2bo$3o!",
                   PatternFormat::rle, glider, "", "", high_life},
        ImportCase{"RleRuleLowerCase", "x = 3, y = 3, rule = b36/s23\nbo$2bo$3o!",
                   PatternFormat::rle, glider, "", "", high_life},
        ImportCase{"RleRunsAndEmptyRows", "x = 12, y = 5\n12o3$b10ob!\nignored after the end",
                   PatternFormat::rle,
                   Cells{{0, 0}, {1, 0}, {2, 0},  {3, 0},  {4, 0}, {5, 0}, {6, 0}, {7, 0},
                         {8, 0}, {9, 0}, {10, 0}, {11, 0}, {1, 3}, {2, 3}, {3, 3}, {4, 3},
                         {5, 3}, {6, 3}, {7, 3},  {8, 3},  {9, 3}, {10, 3}}},
        ImportCase{"RleLeadingEmptyRowsKeepTheirPlace", "x = 1, y = 3\n2$o!", PatternFormat::rle,
                   Cells{{0, 2}}},
        ImportCase{"RleLongLine", "x = 1, y = 1\n" + std::string(100000, ' ') + "o!",
                   PatternFormat::rle, Cells{{0, 0}}},
        ImportCase{"PlaintextGlider", "!Name: Glider\n!A spaceship.\n.O.\n..O\nOOO\n",
                   PatternFormat::plaintext, glider, "Glider", "A spaceship."},
        ImportCase{"PlaintextWithoutCommentsCrLfAndEmptyRow", "O..\r\n\r\n..O  \r\n",
                   PatternFormat::plaintext, Cells{{0, 0}, {2, 2}}},
        ImportCase{"Life106AroundTheOrigin", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n",
                   PatternFormat::life_106, glider},
        ImportCase{"Life106WithTextsAndCrLf",
                   "#Life 1.06\r\n#N Glider\r\n#D moves\r\n\r\n"
                   "101 100\r\n102 101\r\n100 102\r\n101 102\r\n"
                   "102 102\r\n",
                   PatternFormat::life_106, glider, "Glider", "moves"},
        ImportCase{"LifeOwnFormatStaysAsItWas", "#N Demo\n#P 0 -2\n.*\n..*\n***\n",
                   PatternFormat::lif, glider, "Demo"},
        ImportCase{"PictureOfStarsIsLif", ".*.\n..*\n***\n", PatternFormat::lif, glider},
        ImportCase{"EmptyFileIsLif", "", PatternFormat::lif, Cells{}}),
    [](const auto& row) { return std::string(row.param.name); });

struct RefusalCase {
    const char* file;  // under malformed/
    PatternReadFailure failure;
    uint32_t line;
    const char* message;  // a part of describe_read_error
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.file;
}

class ImportRefusalTest : public PatternTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused file changes nothing: no cell, no text, no rule.
TEST_P(ImportRefusalTest, ChangesNothingAndSaysWhy) {
    // Named, so that it lives until the test ends; an unnamed temporary would be destroyed before
    // the load starts.
    const Watchdog watchdog;
    const RefusalCase& c = GetParam();
    // With marker texts, a text that was cleared shows up as well as one that was overwritten.
    assign_bounded(file_description, file_description_size, "before", 6);
    assign_bounded(file_comments, file_comments_size, "kept", 4);
    PatternReadLimits limits;
    // The message expected for rle_too_many_cells.rle quotes this number, so the two must change
    // together.
    limits.max_imported_cells = 1000;
    PatternLoad load;
    const std::string file = std::string(MORVEL_MALFORMED_DIR) + "/" + c.file;
    EXPECT_FALSE(load_pattern(file.c_str(), X, Y, load, limits));
    EXPECT_EQ(load.error.failure, c.failure);
    EXPECT_EQ(load.error.line, c.line);
    EXPECT_EQ(load.error.path, file);
    const std::string message = describe_read_error(load.error);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_TRUE(live_cells().empty());
    EXPECT_STREQ(file_description, "before");
    EXPECT_STREQ(file_comments, "kept");
    EXPECT_EQ(current_life_rule(), (LifeRule{8, 12}));
    EXPECT_FALSE(load.rule.has_value());
}

// The run count of 23 digits does not fit in 64 bits, so the message must quote it as written and
// not as a wrapped number. 2147483648 is 2^31, one more than a signed 32-bit number holds. The
// escape byte is expected as four printable characters.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ImportRefusalTest,
    ::testing::Values(
        RefusalCase{"rle_huge_run_count.rle", PatternReadFailure::malformed, 3,
                    "line 3: the run count \"99999999999999999999999\" is too large: the "
                    "pattern would be wider than the plane"},
        RefusalCase{"rle_run_past_the_edge.rle", PatternReadFailure::malformed, 2,
                    "the run count \"2\" is too large: the pattern would be wider"},
        RefusalCase{"rle_rows_past_the_plane.rle", PatternReadFailure::malformed, 2,
                    "would be taller than the plane"},
        RefusalCase{"rle_hexagonal_rule.rle", PatternReadFailure::unsupported_rule, 2,
                    "line 2: the rule \"B2/S34H\" cannot be run; Morvel runs two-state rules "
                    "on the eight neighbours"},
        RefusalCase{"rle_generations_rule.rle", PatternReadFailure::unsupported_rule, 1,
                    "the rule \"23/3/3\" cannot be run"},
        RefusalCase{"rle_multistate_cells.rle", PatternReadFailure::malformed, 2,
                    "line 2: unexpected \"A\" among the RLE cells"},
        RefusalCase{"rle_escape_in_cells.rle", PatternReadFailure::malformed, 2,
                    "unexpected \"\\x1b\" among the RLE cells"},
        RefusalCase{"rle_no_height.rle", PatternReadFailure::malformed, 1,
                    "the RLE header gives no y"},
        RefusalCase{"rle_bad_width.rle", PatternReadFailure::malformed, 1,
                    "the pattern's width \"-3\" is not a number of cells"},
        RefusalCase{"rle_count_before_end.rle", PatternReadFailure::malformed, 2,
                    "the run count \"3\" has nothing to repeat"},
        RefusalCase{"rle_too_many_cells.rle", PatternReadFailure::too_many_cells, 3,
                    "more than 1000 live cells"},
        RefusalCase{"plaintext_bad_character.cells", PatternReadFailure::malformed, 3,
                    "line 3: unexpected \"x\" in a row of the picture"},
        RefusalCase{"life_106_out_of_range.lif", PatternReadFailure::malformed, 3,
                    "the cell \"2147483648 0\" lies outside the range"},
        RefusalCase{"life_106_not_a_cell.lif", PatternReadFailure::malformed, 2,
                    "\"1 2 3\" is not a cell \"x y\""}),
    [](const auto& row) {
        // GoogleTest allows only letters, digits and underscores in these names, so everything
        // from the first dot on is dropped. File names must therefore already differ before the
        // dot.
        std::string name = row.param.file;
        return name.substr(0, name.find('.'));
    });

// A run count that asks for billions of cells is refused before any is placed, at once.
TEST_F(PatternTest, HugeLiveRunIsRefusedByTheCellLimitWithoutPlacing) {
    const Watchdog watchdog;
    PatternLoad load;
    // 4000000000 is below 2^32, so the run is not too wide for the plane and the cell limit has to
    // stop it. No limits are passed, so the default ones apply.
    EXPECT_FALSE(load_pattern(write("huge.rle", "x = 1, y = 1\n4000000000o!").c_str(), X, Y, load));
    EXPECT_EQ(load.error.failure, PatternReadFailure::too_many_cells);
    EXPECT_EQ(load.error.limit, PatternReadLimits().max_imported_cells);
    EXPECT_TRUE(live_cells().empty());
}

TEST_F(PatternTest, FormatIsToldByContentNotByName) {
    PatternLoad load;
    ASSERT_TRUE(load_pattern(write("glider.lif", "x = 3, y = 3\nbo$2bo$3o!").c_str(), X, Y, load));
    EXPECT_EQ(load.format, PatternFormat::rle);
    // Both files hold the same glider, so without this the last comparison could pass on cells
    // left by the first load.
    clear_plane();
    ASSERT_TRUE(load_pattern(write("glider.rle", "#P 0 -1\n.*.\n..*\n***").c_str(), X, Y, load));
    EXPECT_EQ(load.format, PatternFormat::lif);
    EXPECT_EQ(live_cells(), at_offsets(glider));
}

// A ".lif" file loaded this way still follows its includes beside it and fails as read_pattern
// does.
TEST_F(PatternTest, LifFilesKeepTheirIncludesAndFailures) {
    write("sub.lif", "#P\n*\n");
    PatternLoad load;
    ASSERT_TRUE(load_pattern(write("top.lif", "#I sub 2 3\n").c_str(), X, Y, load));
    // The include gives column 2 and row 3; the star on the second line of sub.lif adds one row,
    // hence {2, 4}.
    EXPECT_EQ(live_cells(), at_offsets({{2, 4}}));
    EXPECT_FALSE(load_pattern(write("bad.lif", "#I missing\n").c_str(), X, Y, load));
    EXPECT_EQ(load.error.failure, PatternReadFailure::cannot_open);
    EXPECT_EQ(load.error.included_from, path("bad.lif"));
    EXPECT_FALSE(load_pattern(directory.c_str(), X, Y, load));
    EXPECT_EQ(load.error.failure, PatternReadFailure::not_a_regular_file);
}

TEST_F(PatternTest, TitleNamesThePatternAndTheRuleItSet) {
    PatternLoad load;
    ASSERT_TRUE(load_pattern(
        write("a.rle", "#N Replicator\nx = 1, y = 1, rule = B36/S23\no!").c_str(), X, Y, load));
    EXPECT_EQ(loaded_pattern_title(load, "a.rle"), "Morvel - Replicator [B36/S23]");
    // The same load object is used again, so the first file's name and rule must not linger in it;
    // the title falls back to the given file name.
    ASSERT_TRUE(load_pattern(write("b.cells", "O\n").c_str(), X, Y, load));
    EXPECT_EQ(loaded_pattern_title(load, "b.cells"), "Morvel - b.cells");
}

TEST(PatternFormat, IsToldByTheFirstLines) {
    struct FormatCase {
        const char* content;
        PatternFormat format;
    };
    // After the Life 1.06 mark a blank is accepted but another digit is not. A header line decides
    // for RLE even behind comments, empty lines and leading blanks. Dots alone do not make
    // plaintext: it takes an O with no star before it, or an exclamation mark in front.
    for (const FormatCase& c : {
             FormatCase{"#Life 1.06\n0 0\n", PatternFormat::life_106},
             FormatCase{"#Life 1.06 \r\n", PatternFormat::life_106},
             FormatCase{"#Life 1.05\n#P 0 0\n*\n", PatternFormat::lif},
             FormatCase{"#Life 1.060\n", PatternFormat::lif},
             FormatCase{"#C comment\n\n  x = 0, y = 0\n", PatternFormat::rle},
             FormatCase{"x=0,y=0", PatternFormat::rle},
             FormatCase{"xx = 1\n", PatternFormat::lif},
             FormatCase{"!\n", PatternFormat::plaintext},
             FormatCase{"..O\nO..\n", PatternFormat::plaintext},
             FormatCase{"...\n", PatternFormat::lif},
             FormatCase{"..*\nO..\n", PatternFormat::lif},
             FormatCase{"1 2\n", PatternFormat::lif},
         }) {
        EXPECT_EQ(detect_pattern_format(c.content), c.format) << c.content;
    }
}

}  // namespace
}  // namespace morvel::testing
