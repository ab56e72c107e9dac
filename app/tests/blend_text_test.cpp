/*
 * Checks the conversion between a colour table and its text, one line of three comma-separated
 * numbers per colour, in both directions. Reading is lenient: odd input still gives a colour,
 * blank lines give none, and lines that no longer fit are dropped.
 */
#include "app/blend_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win_types.h"

namespace morvel {
namespace {

constexpr std::size_t table_size = 20;

std::vector<std::uint32_t> read(std::string_view text) {
    // The entries start with a value whose top byte is set, which RGB never produces, so an entry
    // counted but not written shows up in the comparison.
    std::vector<std::uint32_t> colors(table_size, 0xDEADBEEF);
    // The reader returns how many colours it stored, and the vector is cut to that length.
    colors.resize(blend_text_to_colors(text, colors));
    return colors;
}

using Colors = std::vector<std::uint32_t>;

struct ReadCase {
    const char* name;
    std::string text;
    Colors colors;
};

TEST(BlendText, Reading) {
    const ReadCase cases[] = {
        {"two lines", "255,0,0\r\n0,0,255\r\n", {RGB(255, 0, 0), RGB(0, 0, 255)}},
        {"an empty line between two colours",
         "255,0,0\r\n\r\n0,0,255",
         {RGB(255, 0, 0), RGB(0, 0, 255)}},
        {"a line of blanks gives no colour", "1,2,3\r\n   \r\n", {RGB(1, 2, 3)}},
        {"256 gives 0 and -1 gives 255", "256,-1,7\r\n", {RGB(0, 255, 7)}},
        {"long numbers keep their low 8 bits",
         "99999999999999999999999,4294967297,-4294967295",
         {RGB(255, 1, 1)}},
        {"missing components are 0",
         "12\r\n12,34\r\nred\r\n",
         {RGB(12, 0, 0), RGB(12, 34, 0), RGB(0, 0, 0)}},
        {"blanks before a number, not before a comma", " 1, 2 ,3", {RGB(1, 2, 0)}},
        {"a lone CR at the end", "10,20,30\r", {RGB(10, 20, 30)}},
        {"a CR without LF still ends the line", "1,1,1\r2,2,2", {RGB(1, 1, 1), RGB(2, 2, 2)}},
        {"empty text", "", {}},
        {"only line breaks", "\r\n\r\n", {}},
    };
    // Components are taken modulo 256: 4294967297 is 2^32 + 1 and gives 1, and so does
    // -4294967295, which is 1 - 2^32. In " 1, 2 ,3" the blank before the comma stops the reading,
    // so the third component stays 0.
    for (const ReadCase& c : cases) {
        EXPECT_EQ(read(c.text), c.colors) << c.name;
    }
}

TEST(BlendText, LinesBeyondTheTableAreIgnored) {
    std::string text;
    for (int i = 0; i < 36; ++i) {
        text += std::to_string(i) + ",0,0\r\n";
    }
    const Colors colors = read(text);
    ASSERT_EQ(colors.size(), table_size);
    EXPECT_EQ(colors.back(), RGB(19, 0, 0));
}

TEST(BlendText, AFullTableOfThreeDigitComponentsRoundTrips) {
    Colors table;
    for (int i = 0; i < 20; ++i) {
        table.push_back(RGB(255 - i, 100 + i, 200 + i));
    }
    const std::string text = blend_colors_to_text(table);
    // Each line has nine digits, two commas and CR LF, 13 characters, and 20 * 13 = 260.
    EXPECT_EQ(text.size(), 260u);
    EXPECT_EQ(text.substr(0, 21), "255,100,200\r\n254,101,");
    EXPECT_EQ(read(text), table);
}

}  // namespace
}  // namespace morvel
