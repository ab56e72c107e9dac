/*
 * Feeds malformed, oversized and blocking input to read_pattern and checks the result, the error's
 * fields and message, and the cells left on the plane. A parameterized test runs over stored
 * files, each paired with its expected failure. The other tests mostly write their own files and
 * pin down number wrapping, line splitting, the limits on files and bytes, pipes and error
 * positions. Several limits are tried at the exact value that suffices and again one below it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <thread>

#include "patterns/pattern_reader.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

// The origin given to the reads. Expected cells are written as offsets from it, so a read that
// ignored the origin would not match.
constexpr uint32_t X = 100000;
constexpr uint32_t Y = 200000;

// The file is a name inside MORVEL_MALFORMED_DIR; a failure of none means that the read has to
// succeed.
struct HostileCase {
    const char* file;
    PatternReadFailure failure;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostileCase; failures then show the file name instead of raw bytes.
void PrintTo(const HostileCase& row, std::ostream* out) {
    *out << row.file;
}

class HostileFileTest : public PatternTest, public ::testing::WithParamInterface<HostileCase> {};

// Every file either reads or fails with the expected reason; the texts stay within their
// capacities and the plane stays consistent.
TEST_P(HostileFileTest, ReadsOrFailsCleanly) {
    // It needs a name: an unnamed temporary would be destroyed at the end of this statement
    // instead of at the end of the test.
    const Watchdog watchdog;
    const std::string file = std::string(MORVEL_MALFORMED_DIR) + "/" + GetParam().file;
    PatternReadError error;
    const bool ok = read_pattern(file.c_str(), X, Y, &error);
    // The return value and the error must agree: true goes with none, false with any other reason.
    EXPECT_EQ(ok, GetParam().failure == PatternReadFailure::none) << describe_read_error(error);
    EXPECT_EQ(error.failure, GetParam().failure);
    // size() leaves out the terminating NUL, so strictly less means that the terminator fits in
    // the capacity too.
    EXPECT_LT(std::string(file_description).size(), file_description_size);
    EXPECT_LT(std::string(file_owner).size(), file_owner_size);
    EXPECT_LT(std::string(file_comments).size(), file_comments_size);
    // Expected after failed reads as well as successful ones.
    EXPECT_EQ(check_plane(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, HostileFileTest,
    ::testing::Values(HostileCase{"binary_junk.lif", PatternReadFailure::none},
                      HostileCase{"nul_bytes.lif", PatternReadFailure::none},
                      HostileCase{"huge_numbers.lif", PatternReadFailure::none},
                      HostileCase{"lone_carriage_returns.lif", PatternReadFailure::none},
                      HostileCase{"lone_tag_mark.lif", PatternReadFailure::none},
                      HostileCase{"only_line_ends.lif", PatternReadFailure::none},
                      HostileCase{"self_include.lif", PatternReadFailure::includes_too_deep},
                      HostileCase{"circular_a.lif", PatternReadFailure::includes_too_deep},
                      HostileCase{"self_fan_out.lif", PatternReadFailure::includes_too_deep},
                      HostileCase{"include_directory.lif", PatternReadFailure::not_a_regular_file},
                      HostileCase{"include_device.lif", PatternReadFailure::not_a_regular_file},
                      HostileCase{"include_missing.lif", PatternReadFailure::cannot_open},
                      HostileCase{"include_control_bytes.lif", PatternReadFailure::cannot_open},
                      HostileCase{"long_line_then_missing_include.lif",
                                  PatternReadFailure::cannot_open}),
    [](const auto& row) {
        // GoogleTest allows only letters, digits and underscores here, so the name is cut at the
        // dot: "nul_bytes.lif" gives "nul_bytes". Two files that differ only after the dot would
        // clash.
        std::string name = row.param.file;
        name = name.substr(0, name.find('.'));
        return name;
    });

TEST_F(PatternTest, HugeNumbersWrapModulo2To32) {
    const std::string file = std::string(MORVEL_MALFORMED_DIR) + "/huge_numbers.lif";
    ASSERT_TRUE(read_pattern(file.c_str(), X, Y));
    // 10^44 - 1 and -(2^64 + 1) are both -1 modulo 2^32; -(10^27 - 1) is 402653185; 2^64 is 0;
    // -2^63 is 0 and 2^63 - 1 is -1.
    EXPECT_EQ(live_cells(), (Cells{{X - 2, Y + 402653185u}, {X, Y - 1 + 3}}));
}

TEST_F(PatternTest, NulBytesAreOrdinaryCharactersAndLoneCarriageReturnsEndLines) {
    ASSERT_TRUE(read_pattern((std::string(MORVEL_MALFORMED_DIR) + "/nul_bytes.lif").c_str(), X, Y));
    EXPECT_STREQ(file_description, "a");
    EXPECT_EQ(live_cells(), (Cells{{X + 2, Y + 1}}));

    // Empties the plane so that the next comparison sees the second file's cells alone.
    clear_plane();
    ASSERT_TRUE(read_pattern(
        (std::string(MORVEL_MALFORMED_DIR) + "/lone_carriage_returns.lif").c_str(), X, Y));
    // "#N x", two empty lines, then the picture row "*" as the file's fourth line.
    EXPECT_STREQ(file_description, "x");
    EXPECT_EQ(live_cells(), (Cells{{X, Y + 3}}));
}

TEST_F(PatternTest, EndlessLineIsReadInPiecesWithoutOverrun) {
    // The line has no line end and is taken in pieces of 511 characters, each becoming a row of
    // its own. Index 511 * 1000 + 7 therefore lands in row 1000, column 7.
    std::string line(3 * 1024 * 1024, '.');
    line[0] = '*';
    line[511 * 1000 + 7] = '*';
    line.back() = '*';
    ASSERT_TRUE(read_pattern(write("endless.lif", line).c_str(), X, Y));
    // The last index is 3145727, which is 511 * 6156 + 11, so the last cell is expected at row
    // 6156, column 11.
    const uint32_t last_piece = static_cast<uint32_t>((line.size() - 1) / 511);
    const uint32_t last_column = static_cast<uint32_t>((line.size() - 1) % 511);
    EXPECT_EQ(live_cells(), (Cells{{X, Y}, {X + 7, Y + 1000}, {X + last_column, Y + last_piece}}));
}

// Each file of the chain includes the next ten times and the last holds one cell: 10^16 reads for
// sixteen files unless the whole read's work is bounded.
TEST_F(PatternTest, IncludeFanOutStopsAtTheFileLimit) {
    const Watchdog watchdog;
    // Level n includes level n + 1, named without the ".lif" that the file itself carries.
    for (int level = 0; level < max_include_depth; ++level) {
        std::string content;
        for (int copy = 0; copy < 10; ++copy) {
            content += "#I fan" + std::to_string(level + 1) + "\n";
        }
        write("fan" + std::to_string(level) + ".lif", content);
    }
    // The chain is exactly as deep as max_include_depth, so the number of files has to stop the
    // read and not the depth.
    write("fan" + std::to_string(max_include_depth) + ".lif", "*\n");
    PatternReadError error;
    EXPECT_FALSE(read_pattern(path("fan0.lif").c_str(), X, Y, &error));
    EXPECT_EQ(error.failure, PatternReadFailure::too_many_files);
    EXPECT_TRUE(live_cells().empty());
    // Only the fixed parts of the message are compared, leaving open which file of the chain it
    // names.
    EXPECT_EQ(describe_read_error(error).substr(0, 19), "reading stopped at ");
    EXPECT_NE(describe_read_error(error).find(": more than 10000 files opened through includes"),
              std::string::npos);

    PatternReadLimits few_files;
    few_files.max_files_opened = max_include_depth + 1;
    write("fan0.lif", "#I fan1\n");  // one include per level: 17 files in all
    for (int level = 1; level < max_include_depth; ++level) {
        write("fan" + std::to_string(level) + ".lif", "#I fan" + std::to_string(level + 1) + "\n");
    }
    EXPECT_TRUE(read_pattern(path("fan0.lif").c_str(), X, Y, nullptr, few_files));
    // The same 17 files with a limit of 16: one too few has to fail.
    few_files.max_files_opened = max_include_depth;
    EXPECT_FALSE(read_pattern(path("fan0.lif").c_str(), X, Y, &error, few_files));
    EXPECT_EQ(error.failure, PatternReadFailure::too_many_files);
}

// Included many times, a large file asks for more input than one read may take, even within the
// file limit; the file given counts too.
TEST_F(PatternTest, InputOfAllFilesTogetherIsBounded) {
    std::string rows;
    for (int row = 0; row < 1000; ++row) {
        rows += "..........*\n";  // 12 bytes
    }
    write("rows.lif", rows);
    write("top.lif", "#I rows\n#I rows\n#I rows\n");  // 8 + 12000 bytes per include
    PatternReadLimits limits;
    // Exactly enough: three include lines of 8 bytes and three times 12000 bytes of rows, 36024 in
    // all.
    limits.max_input_bytes = 3 * (8 + 12000);
    EXPECT_TRUE(read_pattern(path("top.lif").c_str(), X, Y, nullptr, limits));
    // The three copies fall on the same cells, hence 1000 and not 3000.
    EXPECT_EQ(live_cells().size(), 1000u);

    limits.max_input_bytes -= 1;
    PatternReadError error;
    EXPECT_FALSE(read_pattern(path("top.lif").c_str(), X, Y, &error, limits));
    EXPECT_EQ(error.failure, PatternReadFailure::too_much_input);
    EXPECT_EQ(error.path, path("rows.lif"));
    EXPECT_EQ(error.line, 1000u);
    EXPECT_EQ(error.include_line, 3u);
    EXPECT_EQ(describe_read_error(error),
              "reading stopped at \"" + path("rows.lif") + "\" line 1000: more than " +
                  std::to_string(limits.max_input_bytes) + " bytes read in all (included from \"" +
                  path("top.lif") + "\" line 3)");

    // The file given is refused for its size before it is read.
    limits.max_input_bytes = 100;
    EXPECT_FALSE(read_pattern(path("rows.lif").c_str(), X, Y, &error, limits));
    EXPECT_EQ(error.failure, PatternReadFailure::too_much_input);
    EXPECT_EQ(error.line, 0u);
    EXPECT_EQ(describe_read_error(error),
              "reading stopped at \"" + path("rows.lif") + "\": more than 100 bytes read in all");
}

// A named pipe blocks open() until a writer comes; as an include it is refused at once.
TEST_F(PatternTest, PipesAreRefusedWithoutBlockingUnlessTheCallerAcceptsOne) {
    const Watchdog watchdog;
    ASSERT_EQ(mkfifo(path("fifo.lif").c_str(), 0600), 0);
    PatternReadError error;
    EXPECT_FALSE(read_pattern(write("top.lif", "*\n#I fifo\n").c_str(), X, Y, &error));
    EXPECT_EQ(error.failure, PatternReadFailure::not_a_regular_file);
    EXPECT_EQ(error.include_line, 2u);
    EXPECT_EQ(describe_read_error(error), "\"" + path("fifo.lif") +
                                              "\" is not a regular file (included from \"" +
                                              path("top.lif") + "\" line 2)");
    EXPECT_TRUE(live_cells().empty());

    clear_plane();
    // With the default limits a pipe is refused as the given file too.
    EXPECT_FALSE(read_pattern(path("fifo.lif").c_str(), X, Y, &error));
    EXPECT_EQ(error.failure, PatternReadFailure::not_a_regular_file);

    PatternReadLimits accepting;
    accepting.top_level_pipe = PipeAccess::accepted;
    // Opening a pipe for writing waits for a reader just as reading waits for a writer, so the two
    // ends need separate threads.
    std::thread writer([this] { write_file(directory / "fifo.lif", "#N piped\n*\n"); });
    // EXPECT and not ASSERT: returning here would destroy a thread not yet joined, which ends the
    // whole program.
    EXPECT_TRUE(read_pattern(path("fifo.lif").c_str(), X, Y, &error, accepting));
    writer.join();
    EXPECT_STREQ(file_description, "piped");
    // The "#N" line takes up row 0, so the picture starts one row below the origin.
    EXPECT_EQ(live_cells(), (Cells{{X, Y + 1}}));

    write("includes_fifo.lif", "#I fifo\n");
    // Accepting a pipe covers the given file only; the same limits still refuse one reached
    // through an include.
    EXPECT_FALSE(read_pattern(path("includes_fifo.lif").c_str(), X, Y, &error, accepting));
    EXPECT_EQ(error.failure, PatternReadFailure::not_a_regular_file);
}

// Messages count the lines of the file, not the pieces the reader takes them in, and show the
// bytes of a name that a terminal would act on as escapes.
TEST_F(PatternTest, MessagesNameRealLinesAndEscapeControlBytes) {
    PatternReadError error;
    const std::string long_line =
        std::string(MORVEL_MALFORMED_DIR) + "/long_line_then_missing_include.lif";
    EXPECT_FALSE(read_pattern(long_line.c_str(), X, Y, &error));
    EXPECT_EQ(error.include_line, 2u);
    EXPECT_NE(describe_read_error(error).find("\" line 2)"), std::string::npos)
        << describe_read_error(error);

    const std::string control = std::string(MORVEL_MALFORMED_DIR) + "/include_control_bytes.lif";
    EXPECT_FALSE(read_pattern(control.c_str(), X, Y, &error));
    const std::string message = describe_read_error(error);
    // The doubled backslashes stand for visible text: the ESC byte must appear as the four
    // characters \x1b.
    EXPECT_NE(message.find("/\\x1b[31mred\\x1b[0m\\x07.lif\": No such file"), std::string::npos)
        << message;
    // No byte below 0x20 may remain, line breaks included. The cast keeps bytes from 0x80 up from
    // turning negative where char is signed.
    for (const char c : message) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << message;
    }

    // With no box record to be had, the first live cell already fails.
    set_box_record_limit(0);
    EXPECT_FALSE(read_pattern(write("late_cell.lif", std::string(1500, '.') + "\n\n*\n").c_str(), X,
                              Y, &error));
    EXPECT_EQ(error.failure, PatternReadFailure::out_of_memory);
    EXPECT_EQ(error.line, 3u);
}

}  // namespace
}  // namespace morvel::testing
