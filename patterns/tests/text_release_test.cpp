// Loading gives a big text back to the system as it reads it: whatever goes must lie behind the
// reader, or the cells after it would be read from zeroed pages.

#include <gtest/gtest.h>

#include <string>

#include "patterns/load_pattern.h"
#include "patterns/patterns_state.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

TEST_F(PatternTest, AnRleLongerThanTheTextKeptWhileReadingIsPlacedWhole) {
    // 3 MiB of rows, each a live cell, 1000 dead ones written out and a live cell: the text
    // behind the reader is given back as the rows are placed, and nothing ahead of it.
    constexpr uint32_t rows = 3200;
    std::string content = "#N Long rows\nx = 1002, y = " + std::to_string(rows) + "\n";
    Cells expected;
    for (uint32_t row = 0; row < rows; ++row) {
        content += "o" + std::string(1000, 'b') + "o$";
        expected.insert({0, row});
        expected.insert({1001, row});
    }
    content += "!\n";
    ASSERT_GT(content.size(), std::size_t{3} << 20);
    PatternLoad load;
    ASSERT_TRUE(load_pattern_text(content, "long.rle", 100000, 100000, load))
        << describe_read_error(load.error);
    EXPECT_EQ(normalised(live_cells()), expected);
    EXPECT_STREQ(file_description, "Long rows");
}

TEST_F(PatternTest, ALifLongerThanTheTextKeptWhileReadingIsPlacedWhole) {
    // 2 MiB of cell lines, the last one at the very end of the text.
    std::string content = "#N Long lines\n#R 0 0\n";
    Cells expected;
    for (uint32_t i = 0; i < 300000; ++i) {
        const uint32_t x = i % 1000;
        const uint32_t y = i / 1000 * 2;
        content += std::to_string(x) + " " + std::to_string(y) + "\n";
        expected.insert({x, y});
    }
    content += "1001 601";
    expected.insert({1001, 601});
    ASSERT_GT(content.size(), std::size_t{2} << 20);
    PatternLoad load;
    ASSERT_TRUE(load_pattern_text(content, "long.lif", 100000, 100000, load))
        << describe_read_error(load.error);
    EXPECT_EQ(normalised(live_cells()), expected);
    EXPECT_STREQ(file_description, "Long lines");
}

}  // namespace
}  // namespace morvel::testing
