#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "patterns/pattern_info.h"
#include "patterns/pattern_reader.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

constexpr uint32_t X = 100000;
constexpr uint32_t Y = 200000;

struct HostileCase {
    const char* file;
    PatternReadFailure failure;
};

void PrintTo(const HostileCase& row, std::ostream* out) {
    *out << row.file;
}

class HostileFileTest : public PatternTest, public ::testing::WithParamInterface<HostileCase> {};

// Every file either reads or fails with the expected reason; the texts stay within their
// capacities and the plane stays consistent.
TEST_P(HostileFileTest, ReadsOrFailsCleanly) {
    const std::string file = std::string(MORVEL_MALFORMED_DIR) + "/" + GetParam().file;
    PatternReadError error;
    const bool ok = read_pattern(file.c_str(), X, Y, &error);
    EXPECT_EQ(ok, GetParam().failure == PatternReadFailure::none) << describe_read_error(error);
    EXPECT_EQ(error.failure, GetParam().failure);
    EXPECT_LT(std::string(file_description).size(), file_description_size);
    EXPECT_LT(std::string(file_owner).size(), file_owner_size);
    EXPECT_LT(std::string(file_comments).size(), file_comments_size);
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
                      HostileCase{"include_directory.lif", PatternReadFailure::read_error},
                      HostileCase{"include_missing.lif", PatternReadFailure::cannot_open}),
    [](const auto& row) {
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

TEST_F(PatternTest, NulBytesAndLoneCarriageReturnsAreOrdinaryCharacters) {
    ASSERT_TRUE(read_pattern((std::string(MORVEL_MALFORMED_DIR) + "/nul_bytes.lif").c_str(), X, Y));
    EXPECT_STREQ(file_description, "a");
    EXPECT_EQ(live_cells(), (Cells{{X + 2, Y + 1}}));

    clear_plane();
    ASSERT_TRUE(read_pattern(
        (std::string(MORVEL_MALFORMED_DIR) + "/lone_carriage_returns.lif").c_str(), X, Y));
    EXPECT_STREQ(file_description, "x\r\r\r*\r#P 1 1\r\r\r");
    EXPECT_TRUE(live_cells().empty());
}

TEST_F(PatternTest, EndlessLineIsReadInPiecesWithoutOverrun) {
    std::string line(3 * 1024 * 1024, '.');
    line[0] = '*';
    line[511 * 1000 + 7] = '*';
    line.back() = '*';
    ASSERT_TRUE(read_pattern(write("endless.lif", line).c_str(), X, Y));
    const uint32_t last_piece = static_cast<uint32_t>((line.size() - 1) / 511);
    const uint32_t last_column = static_cast<uint32_t>((line.size() - 1) % 511);
    EXPECT_EQ(live_cells(), (Cells{{X, Y}, {X + 7, Y + 1000}, {X + last_column, Y + last_piece}}));
}

}  // namespace
}  // namespace morvel::testing
