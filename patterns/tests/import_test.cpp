/*
 * Checks that pattern files in RLE, plaintext, Life 1.05, Life 1.06 and the program's own lif
 * format are recognised, placed and refused as they should be. The tests hand a small file to
 * load_pattern or a text to load_pattern_text, with X and Y as offsets, and then look at the
 * PatternLoad result and at the state that loads share: the plane, file_description, file_comments
 * and the current rule. Two tables drive the accepted and the refused files, and single tests
 * cover size limits, includes and titles. That state outlives a load, so tests that compare cells
 * after a second load call clear_plane first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "engine/box_index.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "patterns/load_pattern.h"
#include "patterns/pattern_info.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

constexpr uint32_t X = 4294967290u;  // near the edge: placements wrap as plane coordinates do
constexpr uint32_t Y = 300000;

// The expectation for lif, whose coordinates count straight from the offsets. The sums are 32-bit
// and wrap: a cell at x = 6 belongs in plane column 0, since 4294967290 + 6 is 4294967296.
Cells at_offsets(const Cells& cells) {
    Cells moved;
    for (const Cell& cell : cells) {
        moved.insert({X + cell.first, Y + cell.second});
    }
    return moved;
}

// The cells placed with the middle of their bounding box (rounded up and left) on the offsets,
// as the shared formats are placed.
Cells centred(const Cells& cells) {
    // Without a cell the minima would stay at UINT32_MAX and the maxima at 0, which describes no
    // box and gives no middle.
    if (cells.empty()) {
        return cells;
    }
    uint32_t min_x = UINT32_MAX, max_x = 0, min_y = UINT32_MAX, max_y = 0;
    for (const Cell& cell : cells) {
        min_x = std::min(min_x, cell.first);
        max_x = std::max(max_x, cell.first);
        min_y = std::min(min_y, cell.second);
        max_y = std::max(max_y, cell.second);
    }
    // Halving the span rather than the sum of the two ends cannot overflow. Columns 0 to 11 give 0
    // + 11 / 2 = 5, the left one of the two middle columns.
    const uint32_t middle_x = min_x + (max_x - min_x) / 2;
    const uint32_t middle_y = min_y + (max_y - min_y) / 2;
    Cells moved;
    for (const Cell& cell : cells) {
        // A cell left of the middle gives a difference that wraps, and adding the offset wraps it
        // back. For the glider's (0, 2) with the middle (1, 1), 0 - 1 is 4294967295 and the sum is
        // X - 1, while y becomes Y + 1.
        moved.insert({X + (cell.first - middle_x), Y + (cell.second - middle_y)});
    }
    return moved;
}

const Cells glider = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

// For the centred formats the cells matter only up to a shift, because centred takes the shift out
// again; for lif they must be exact. The default texts are empty strings and not null, since
// EXPECT_STREQ treats the two as different.
struct ImportCase {
    const char* name;
    std::string content;
    PatternFormat format;
    Cells cells;  // from the offsets
    const char* description = "";
    const char* comments = "";
    // Empty when the file names no rule; the test then expects Conway's rule to be in force while
    // load.rule stays empty.
    std::optional<LifeRule> rule = std::nullopt;
};

// googletest finds this overload through the argument's namespace and uses it in failure messages,
// which would otherwise show the bytes of the struct.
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
    // Only lif keeps the file's own origin. A Life 1.06 glider listed around (101, 101) and one
    // listed around (0, 0) must therefore end on the same plane cells.
    EXPECT_EQ(live_cells(),
              c.format == PatternFormat::lif ? at_offsets(c.cells) : centred(c.cells));
    EXPECT_STREQ(file_description, c.description);
    EXPECT_STREQ(file_comments, c.comments);
    EXPECT_EQ(load.rule, c.rule);
    // A rule is a pair of masks, births first and survivals second, where bit n stands for n live
    // neighbours. B3 is 1 << 3 = 8 and S23 is 4 + 8 = 12, so this equals the LifeRule{8, 12}
    // written elsewhere.
    const LifeRule conway{1u << 3, (1u << 2) | (1u << 3)};
    EXPECT_EQ(current_life_rule(), c.rule.value_or(conway));
    EXPECT_EQ(check_plane(), "");
}

// B36/S23: births 8 + 64 = 72, survivals 4 + 8 = 12. Its two masks differ in more than Conway's do
// from a swap of digits, so a row with "23/36" fails if the survival-first order is read the wrong
// way round.
const LifeRule high_life{(1u << 3) | (1u << 6), (1u << 2) | (1u << 3)};

// In "12o3$b10ob!" twelve live cells fill row 0, "3$" moves down to row 3, and the run after "b"
// covers columns 1 to 10. A count may be parted from its tag by a line break, as "2" and "bo" are.
// A lif row takes its y from its line in the file: after "#N Demo" and "#P 0 -2" the first row has
// two lines above it, so y is -2 + 2 = 0. In Life 1.05 a bare "#N" gives the rule B3/S23 and no
// description.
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
        ImportCase{"Life105BlocksAroundTheCentre",
                   "#Life 1.05\n#D A glider\n#D in three blocks\n#N\n#P -1 -1\n.*\n#P 0 0\n.*\n"
                   "#P -1 1\n***\n",
                   PatternFormat::life_105, glider, "", "A glider\r\nin three blocks",
                   LifeRule{8, 12}},
        ImportCase{"Life105RuleSurvivalFirstAndCrOnly",
                   "#Life 1.05\r#R 23/36\r#P 5 5\r.*.\r..*\r***\r", PatternFormat::life_105, glider,
                   "", "", high_life},
        ImportCase{"RleCrOnly", "#N Glider\rx = 3, y = 3\rbo$2bo$3o!\r", PatternFormat::rle, glider,
                   "Glider"},
        ImportCase{"PlaintextCrOnly", "!Name: Glider\r.O.\r..O\rOOO\r", PatternFormat::plaintext,
                   glider, "Glider"},
        ImportCase{"LifeOwnFormatStaysAsItWas", "#N Demo\n#P 0 -2\n.*\n..*\n***\n",
                   PatternFormat::lif, glider, "Demo"},
        // A file of ours that starts with an unrelated "#" line is read as it always was.
        ImportCase{"LifWithAnUnrelatedFirstTagLine",
                   "#C Life 1.05 is another format\n#P 0 -2\n.*.\n..*\n***\n", PatternFormat::lif,
                   glider, "", "Life 1.05 is another format"},
        ImportCase{"PictureOfStarsIsLif", ".*.\n..*\n***\n", PatternFormat::lif, glider},
        ImportCase{"EmptyFileIsLif", "", PatternFormat::lif, Cells{}}),
    [](const auto& row) { return std::string(row.param.name); });

// 4294967296 is 2 to the power 32, the number of different values a 32-bit coordinate can take.
constexpr const char* wider = "the pattern would be wider than the plane (4294967296 cells)";
constexpr const char* taller = "the pattern would be taller than the plane (4294967296 cells)";

// The failure kind, the line and the message are compared separately, so a row also pins which
// fault is reported when a file could be refused for more than one.
struct RefusalCase {
    const char* file;  // under malformed/
    PatternReadFailure failure;
    uint32_t line;
    const char* message;  // describe_refusal: what is wrong, without the file and the line
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.file;
}

class ImportRefusalTest : public PatternTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused file changes nothing: no cell, no text, no rule.
TEST_P(ImportRefusalTest, ChangesNothingAndSaysWhy) {
    const Watchdog watchdog;
    const RefusalCase& c = GetParam();
    // Known texts are put in place first; a load that emptied or replaced them before finding the
    // fault would show. The last argument is the length without the terminator.
    assign_bounded(file_description, file_description_size, "before", 6);
    assign_bounded(file_comments, file_comments_size, "kept", 4);
    PatternReadLimits limits;
    // A low limit lets small files go past it, and the number comes back in the expected message,
    // "more than 1000 live cells".
    limits.max_imported_cells = 1000;
    PatternLoad load;
    const std::string file = std::string(MORVEL_MALFORMED_DIR) + "/" + c.file;
    EXPECT_FALSE(load_pattern(file.c_str(), X, Y, load, limits));
    EXPECT_EQ(load.error.failure, c.failure);
    EXPECT_EQ(load.error.line, c.line);
    EXPECT_EQ(load.error.path, file);
    EXPECT_EQ(describe_refusal(load.error), c.message);
    // Some files hold readable cells ahead of the fault, so this fails if cells are placed while
    // the rest is still being read.
    EXPECT_TRUE(live_cells().empty());
    EXPECT_STREQ(file_description, "before");
    EXPECT_STREQ(file_comments, "kept");
    // Both are checked because a rule could be put in force without being recorded in load, or the
    // other way round.
    EXPECT_EQ(current_life_rule(), (LifeRule{8, 12}));
    EXPECT_FALSE(load.rule.has_value());
}

// Lines count from 1 and name the place of the fault, which may be the header or a later row. The
// Life 1.06 cell "2147483648 0" is one past the largest signed 32-bit value, 2147483647. A
// character that cannot be printed is quoted as an escape, as in "\x1b".
INSTANTIATE_TEST_SUITE_P(
    Malformed, ImportRefusalTest,
    ::testing::Values(
        RefusalCase{"rle_huge_run_count.rle", PatternReadFailure::malformed, 3, wider},
        RefusalCase{"rle_run_past_the_edge.rle", PatternReadFailure::malformed, 2, wider},
        RefusalCase{"rle_rows_past_the_plane.rle", PatternReadFailure::malformed, 2, taller},
        RefusalCase{"rle_hexagonal_rule.rle", PatternReadFailure::unsupported_rule, 2,
                    "the rule \"B2/S34H\" cannot be run; Morvel runs two-state rules on the "
                    "eight neighbours, such as B3/S23"},
        RefusalCase{"rle_generations_rule.rle", PatternReadFailure::unsupported_rule, 1,
                    "the rule \"23/3/3\" cannot be run; Morvel runs two-state rules on the "
                    "eight neighbours, such as B3/S23"},
        RefusalCase{"rle_multistate_cells.rle", PatternReadFailure::malformed, 2,
                    "unexpected \"A\" among the RLE cells"},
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
        // The cells before a fault on the same line are counted first.
        RefusalCase{"plaintext_too_many_cells_then_bad_character.cells",
                    PatternReadFailure::too_many_cells, 3, "more than 1000 live cells"},
        RefusalCase{"plaintext_bad_character.cells", PatternReadFailure::malformed, 3,
                    "unexpected \"x\" in a row of the picture (\".\" is a dead cell, \"O\" a "
                    "live one)"},
        RefusalCase{"life_106_out_of_range.lif", PatternReadFailure::malformed, 3,
                    "the cell \"2147483648 0\" lies outside the range -2147483648..2147483647"},
        RefusalCase{"life_106_not_a_cell.lif", PatternReadFailure::malformed, 2,
                    "\"1 2 3\" is not a cell \"x y\""},
        RefusalCase{"life_105_bad_block.lif", PatternReadFailure::malformed, 3,
                    "the block line \"#P 1\" does not give its corner \"#P x y\" "
                    "(-2147483648..2147483647)"},
        RefusalCase{"life_105_bad_character.lif", PatternReadFailure::malformed, 4,
                    "unexpected \"O\" in a row of cells (\".\" is a dead cell, \"*\" a live "
                    "one)"},
        RefusalCase{"life_105_hexagonal_rule.lif", PatternReadFailure::unsupported_rule, 2,
                    "the rule \"34/2H\" cannot be run; Morvel runs two-state rules on the eight "
                    "neighbours, such as B3/S23"},
        RefusalCase{"life_105_wider_than_the_plane.lif", PatternReadFailure::malformed, 5, wider}),
    [](const auto& row) {
        // googletest allows only letters, digits and underscores in these names, so the extension
        // has to go. Names must also be unique within the suite: two files that differ only after
        // the first dot would collide.
        std::string name = row.param.file;
        return name.substr(0, name.find('.'));
    });

// Blocks, each with its own corner from the centre and rows counted from its "#P" line: the
// same plane as the same cells listed in Life 1.06, with the rule and the texts the file gives.
TEST_F(PatternTest, Life105ReadsToTheSamePlaneAsTheSameCellsInLife106) {
    const std::string blocks =
        "#D Two gliders and a block\n#D written by hand\n"
        "#P -10 -4\n.*.\n..*\n***\n#P 6 2\n**\n**\n#P -3 7\n*.*.*\n";
    // The glider block with corner (-10, -4) has its first live cell one column in, which gives
    // (-9, -4) here; the last block, "*.*.*" from (-3, 7), gives x = -3, -1 and 1.
    const std::string listed =
        "#Life 1.06\n-9 -4\n-8 -3\n-10 -2\n-9 -2\n-8 -2\n6 2\n7 2\n6 3\n7 3\n-3 7\n-1 7\n"
        "1 7\n";
    PatternLoad load;
    ASSERT_TRUE(load_pattern_text(listed, "listed", X, Y, load)) << describe_read_error(load.error);
    // Kept as the reference for both Life 1.05 readings below. The next check ties it to absolute
    // positions, so that an error common to both formats would not pass: (-9, -4) less the middle
    // (-2, 1) is (-7, -5).
    const Cells expected = live_cells();
    // The bounding box runs from (-10, -4) to (7, 7): its middle (-2, 1) lands on the offsets.
    EXPECT_EQ(expected.count({X - 7, Y - 5}), 1u);
    for (const auto& [rule_line, rule] :
         {std::pair{"#N\n", LifeRule{8, 12}}, std::pair{"#R 23/36\n", high_life}}) {
        SCOPED_TRACE(rule_line);
        // Cells of the previous load would otherwise still be on the plane and could hide ones
        // that this load fails to place.
        clear_plane();
        ASSERT_TRUE(load_pattern_text("#Life 1.05\n" + std::string(rule_line) + blocks, "blocks", X,
                                      Y, load))
            << describe_read_error(load.error);
        EXPECT_EQ(load.format, PatternFormat::life_105);
        EXPECT_EQ(live_cells(), expected);
        EXPECT_EQ(load.rule, rule);
        EXPECT_EQ(current_life_rule(), rule);
        EXPECT_STREQ(file_comments, "Two gliders and a block\r\nwritten by hand");
        EXPECT_STREQ(file_description, "");
        EXPECT_EQ(check_plane(), "");
    }
}

// A pattern may be as wide and as tall as the plane, and not one cell more, whichever item
// of the file goes past the edge.
TEST_F(PatternTest, PatternsLargerThanThePlaneAreRefusedInEveryDirection) {
    struct EdgeCase {
        const char* text;
        const char* refusal;  // null: read
        std::size_t cells;
    };
    // A live cell takes a column of its own, while "$" only steps to a row, so the largest gaps
    // differ by one: "o4294967294bo" ends in column 4294967295, the last one, and "o4294967295$o"
    // in row 4294967295. A header size counts even if the cells are few. The height 42949672960 is
    // ten times 4294967296, so cutting it to 32 bits would leave 0, a value other rows show to be
    // accepted. The Life 1.05 row is exactly 4294967296 rows tall and reads.
    const EdgeCase cases[] = {
        {"x = 0, y = 0\n4294967296bo!", wider, 0},
        {"x = 0, y = 0\no4294967295bo!", wider, 0},
        {"x = 0, y = 0\no4294967296bo!", wider, 0},
        {"x = 0, y = 0\n4294967296$o!", taller, 0},
        {"x = 0, y = 0\no4294967296$o!", taller, 0},
        {"x = 0, y = 0\no4294967295$o!", nullptr, 2},
        {"x = 4294967297, y = 1\no!", wider, 0},
        {"x = 1, y = 42949672960\no!", taller, 0},
        {"x = 0, y = 0\no4294967294bo!", nullptr, 2},
        {"x = 0, y = 0\no4294967294$o!", nullptr, 2},
        {"x = 0, y = 0\n000000000000000000000000000002o!", nullptr, 2},
        {"#Life 1.05\n#P 2147483647 -2147483648\n*\n#P -2147483647 2147483647\n*\n", nullptr, 2},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.text);
        clear_plane();
        PatternLoad load;
        const bool read = load_pattern_text(c.text, "edge", X, Y, load);
        EXPECT_EQ(read, c.refusal == nullptr) << describe_read_error(load.error);
        if (c.refusal != nullptr) {
            EXPECT_EQ(describe_refusal(load.error), c.refusal);
        }
        // Zero for each refused text, including those with a live cell ahead of the item that goes
        // past the edge.
        EXPECT_EQ(live_cells().size(), c.cells);
    }
}

// A run count that asks for billions of cells is refused before any is placed, at once.
TEST_F(PatternTest, HugeLiveRunIsRefusedByTheCellLimitWithoutPlacing) {
    const Watchdog watchdog;
    PatternLoad load;
    // 4000000000 is below 4294967296, so the run would still fit the plane's width and the cell
    // limit has to stop it. No limits are passed here, so the default one applies and is reported
    // in load.error.limit.
    EXPECT_FALSE(load_pattern(write("huge.rle", "x = 1, y = 1\n4000000000o!").c_str(), X, Y, load));
    EXPECT_EQ(load.error.failure, PatternReadFailure::too_many_cells);
    EXPECT_EQ(load.error.limit, PatternReadLimits().max_imported_cells);
    EXPECT_TRUE(live_cells().empty());
}

TEST_F(PatternTest, ABigPatternsBoxesHaveRoomInTheIndexAndNotMuchMore) {
    // 1024 rows of 512 boxes, two runs in each box's row ("ob2o4b"): the rows of boxes the runs
    // touch, counted once a box, give the boxes' number.
    std::string text = "x = 4096, y = 1024\n";
    // Each "ob2o4b" is 1 + 1 + 2 + 4 = 8 columns wide with 3 live cells, so 512 of them fill the
    // 4096 columns.
    for (int row = 0; row < 1024; ++row) {
        for (int box = 0; box < 512; ++box) {
            text += "ob2o4b";
        }
        text += row + 1 < 1024 ? "$\n" : "!\n";
    }
    PatternLoad load;
    ASSERT_TRUE(load_pattern_text(text, "boxes.rle", X, Y, load));
    EXPECT_EQ(cell_count, 3u * 512 * 1024);
    // Boxes are 8 cells on a side, so 1024 rows make at least 128 rows of boxes. It is a lower
    // bound because centring need not line the pattern up with the box edges, and then more boxes
    // are touched.
    EXPECT_GE(box_count, 512u * 128);
    // The index holds up to 1.6 slots a box before it grows, twice as many once grown.
    EXPECT_LE(box_index.slot_count, 3 * uint64_t{box_count});
}

// Both files carry the other format's extension: RLE text under ".lif" and a lif picture under
// ".rle".
TEST_F(PatternTest, FormatIsToldByContentNotByName) {
    PatternLoad load;
    ASSERT_TRUE(load_pattern(write("glider.lif", "x = 3, y = 3\nbo$2bo$3o!").c_str(), X, Y, load));
    EXPECT_EQ(load.format, PatternFormat::rle);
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
    // The include offset is (2, 3), and the star is on the second line of sub.lif, which adds one
    // row: y = 3 + 1 = 4.
    EXPECT_EQ(live_cells(), at_offsets({{2, 4}}));
    EXPECT_FALSE(load_pattern(write("bad.lif", "#I missing\n").c_str(), X, Y, load));
    EXPECT_EQ(load.error.failure, PatternReadFailure::cannot_open);
    EXPECT_EQ(load.error.included_from, path("bad.lif"));
    // Here the path itself is a directory, which must be reported as such and not as an empty lif
    // file.
    EXPECT_FALSE(load_pattern(directory.c_str(), X, Y, load));
    EXPECT_EQ(load.error.failure, PatternReadFailure::not_a_regular_file);
}

TEST_F(PatternTest, TitleNamesThePatternAndTheRuleItSet) {
    PatternLoad load;
    ASSERT_TRUE(load_pattern(
        write("a.rle", "#N Replicator\nx = 1, y = 1, rule = B36/S23\no!").c_str(), X, Y, load));
    EXPECT_EQ(loaded_pattern_title(load, "a.rle"), "Morvel - Replicator [B36/S23]");
    // The same load object is used again on purpose: the name and the rule of the first file must
    // not carry over. With neither in the file, the title falls back to the name passed in and
    // shows no brackets.
    ASSERT_TRUE(load_pattern(write("b.cells", "O\n").c_str(), X, Y, load));
    EXPECT_EQ(loaded_pattern_title(load, "b.cells"), "Morvel - b.cells");
}

TEST(PatternFormat, IsToldByTheFirstLines) {
    struct FormatCase {
        const char* content;
        PatternFormat format;
    };
    // The "#Life" line must match as a whole, apart from trailing blanks and line ends, so "1.050"
    // and "1.05 by hand" fall back to lif. An RLE header is found after comment and empty lines
    // and may be indented. An "O" marks a picture as plaintext and a "*" as lif, whichever comes
    // first; dots alone are lif.
    for (const FormatCase& c : {
             FormatCase{"#Life 1.06\n0 0\n", PatternFormat::life_106},
             FormatCase{"#Life 1.06 \r\n", PatternFormat::life_106},
             FormatCase{"#Life 1.05\n#P 0 0\n*\n", PatternFormat::life_105},
             FormatCase{"#Life 1.05\r", PatternFormat::life_105},
             FormatCase{"#Life 1.05 by hand\n#P 0 0\n*\n", PatternFormat::lif},
             FormatCase{"#Life 1.050\n", PatternFormat::lif},
             FormatCase{"#C Life 1.05\n#P 0 0\n*\n", PatternFormat::lif},
             FormatCase{"!Name: cr\r..O\rO..\r", PatternFormat::plaintext},
             FormatCase{"..O\rO..\r", PatternFormat::plaintext},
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
