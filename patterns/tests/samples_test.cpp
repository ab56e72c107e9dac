// The sample patterns installed with the program are what their names and comments say.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "patterns/load_pattern.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

// Selects the check made in BehavesAsItsCommentSays, and with it which of the other SampleCase
// fields are read.
enum class Kind {
    still_life,  // the same cells after one generation
    oscillator,  // the same cells after `period` generations, and not before
    spaceship,   // the same shape after `period` generations, moved by (dx, dy)
    counted,     // `cells` live cells after `period` generations (and the count stays)
    growing,     // more cells at every 1000th generation up to 3000
};

struct SampleCase {
    const char* file;
    Kind kind;
    // Generations to run before comparing; read for oscillators, spaceships and counted samples
    // only.
    uint32_t period = 1;
    // Movement in one period, read for spaceships only; negative is to the left, or upwards for
    // dy.
    int dx = 0;
    int dy = 0;
    uint32_t cells = 0;
};

void PrintTo(const SampleCase& row, std::ostream* out) {
    *out << row.file;
}

// The fields are given by position, so a counted sample has to write out 0, 0 for dx and dy to
// reach its cell count. A new sample file needs a row here and an entry in the help page, or the
// two collection tests at the end fail.
const SampleCase samples[] = {
    {"block", Kind::still_life},
    {"beehive", Kind::still_life},
    {"loaf", Kind::still_life},
    {"boat", Kind::still_life},
    {"tub", Kind::still_life},
    {"blinker", Kind::oscillator, 2},
    {"toad", Kind::oscillator, 2},
    {"beacon", Kind::oscillator, 2},
    {"clock", Kind::oscillator, 2},
    {"pulsar", Kind::oscillator, 3},
    {"figure_eight", Kind::oscillator, 8},
    {"pentadecathlon", Kind::oscillator, 15},
    {"glider", Kind::spaceship, 4, 1, 1},
    {"lightweight_spaceship", Kind::spaceship, 4, -2, 0},
    {"middleweight_spaceship", Kind::spaceship, 4, -2, 0},
    {"heavyweight_spaceship", Kind::spaceship, 4, -2, 0},
    {"gosper_glider_gun", Kind::counted, 60, 0, 0, 36 + 2 * 5},  // two gliders out
    {"switch_engine_puffer", Kind::growing},
    {"r_pentomino", Kind::counted, 1103, 0, 0, 116},
    {"acorn", Kind::counted, 5206, 0, 0, 633},
    {"diehard", Kind::counted, 130, 0, 0, 0},
    {"b_heptomino", Kind::counted, 148, 0, 0, 28},
    {"pi_heptomino", Kind::counted, 173, 0, 0, 55},
    {"thunderbird", Kind::counted, 243, 0, 0, 46},
};

Cells moved(const Cells& cells, int dx, int dy) {
    Cells result;
    for (const Cell& cell : cells) {
        // A negative distance wraps when cast and wraps back in the sum: -2 becomes 4294967294,
        // and 1000000 plus that is 999998 in 32 bits.
        result.insert(
            {cell.first + static_cast<uint32_t>(dx), cell.second + static_cast<uint32_t>(dy)});
    }
    return result;
}

void step(uint32_t generations) {
    for (uint32_t i = 0; i < generations; ++i) {
        generation_step();
    }
}

class SampleTest : public PatternTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleTest, BehavesAsItsCommentSays) {
    const SampleCase& c = GetParam();
    const std::string file = std::string(MORVEL_SAMPLES_DIR) + "/" + c.file + ".lif";
    PatternLoad load;
    ASSERT_TRUE(load_pattern(file.c_str(), 1000000, 1000000, load))
        << describe_read_error(load.error);
    EXPECT_EQ(load.format, PatternFormat::lif);
    EXPECT_NE(file_description[0], '\0') << "every sample has a name";
    EXPECT_NE(file_comments[0], '\0') << "every sample has a comment";
    // Lines of a comment are joined by CR LF in memory, so a CR would mean a second line.
    EXPECT_EQ(std::string(file_comments).find('\r'), std::string::npos) << "one line of comment";
    const Cells start = live_cells();
    // Must stop the test here, since std::prev below needs at least one cell.
    ASSERT_FALSE(start.empty());
    // Opened at a cell, a sample lies around it.
    const Cells around = normalised(start);
    // Cells are ordered by column first, so the last one has the greatest column. Counted from 0,
    // this is one less than the number of columns: 2 for a glider.
    const uint32_t width = std::prev(around.end())->first;
    EXPECT_LE(start.begin()->first, 1000000u);
    EXPECT_GE(start.begin()->first + width, 1000000u);

    switch (c.kind) {
        case Kind::still_life:
            step(1);
            EXPECT_EQ(live_cells(), start);
            break;
        case Kind::oscillator:
            // Each generation before the period must differ from the start, which proves that the
            // period is the shortest one. A blinker must differ after one step and be back after
            // the second.
            for (uint32_t generation = 1; generation < c.period; ++generation) {
                step(1);
                EXPECT_NE(live_cells(), start) << "period " << generation;
            }
            step(1);
            EXPECT_EQ(live_cells(), start);
            break;
        case Kind::spaceship:
            step(c.period);
            // The position counts too, not just the shape: after 4 generations each cell of the
            // glider must lie one column and one row further on.
            EXPECT_EQ(live_cells(), moved(start, c.dx, c.dy));
            break;
        case Kind::counted:
            step(c.period);
            EXPECT_EQ(cell_count, c.cells);
            // Applies to r_pentomino (1103) and acorn (5206); the other counted samples are
            // checked at their one generation only.
            if (c.period > 1000) {
                step(2);  // settled: what is left are still lifes and blinkers
                EXPECT_EQ(cell_count, c.cells);
            }
            break;
        case Kind::growing: {
            // Starts as the count of the loaded pattern, so generation 1000 is compared with the
            // start, 2000 with 1000 and 3000 with 2000.
            uint32_t before = cell_count;
            for (int thousand = 1; thousand <= 3; ++thousand) {
                step(1000);
                EXPECT_GT(cell_count, before) << thousand * 1000;
                before = cell_count;
            }
            break;
        }
    }
}

// The name is used without its extension, because a dot is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Collection, SampleTest, ::testing::ValuesIn(samples),
                         [](const auto& row) { return std::string(row.param.file); });

TEST(SampleCollection, EverySampleIsTested) {
    std::set<std::string> files;
    // Every entry of the directory counts, whatever its extension, so a stray file fails the
    // comparison just as an untested sample does. Sets are used since the directory is listed in
    // no fixed order.
    for (const auto& entry : std::filesystem::directory_iterator(MORVEL_SAMPLES_DIR)) {
        files.insert(entry.path().filename().string());
    }
    std::set<std::string> tested;
    for (const SampleCase& c : samples) {
        tested.insert(std::string(c.file) + ".lif");
    }
    EXPECT_EQ(files, tested);
}

// The help's page of samples names each of them with its file.
TEST(SampleCollection, EverySampleIsListedInTheHelp) {
    const std::string page = read_file(MORVEL_HELP_SAMPLES_PAGE);
    ASSERT_FALSE(page.empty());
    for (const SampleCase& c : samples) {
        // The bracket and the extension keep one name from matching inside another: a bare
        // "glider" would also be found in "gosper_glider_gun".
        EXPECT_NE(page.find("(" + std::string(c.file) + ".lif)"), std::string::npos) << c.file;
    }
}

}  // namespace
}  // namespace morvel::testing
