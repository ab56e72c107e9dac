/*
 * Compares quoted_name with exact expected text, row by row, covering plain names, control bytes,
 * valid UTF-8 and malformed sequences.
 */
#include "base/quoted_name.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

TEST(QuotedNameTest, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct QuotedCase {
        const char* name;
        // A view with its own length lets the NUL row carry all four bytes; built from a plain C
        // string, it would stop after "a".
        std::string_view input;
        const char* quoted;
    };
    using namespace std::string_view_literals;
    const QuotedCase cases[] = {
        {"plain", "dir/glider.lif", R"("dir/glider.lif")"},
        {"escape sequence and bell", "\x1b[31mred\a", R"("\x1b[31mred\x07")"},
        {"line ends, tab, quote, backslash", "a\r\nb\tc\"d\\", R"("a\r\nb\tc\"d\\")"},
        {"NUL and DEL", "a\0b\x7f"sv, R"("a\x00b\x7f")"},
        {"UTF-8 kept", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x99\x82",
         "\"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x99\x82\""},
        {"C1 control U+009B (a CSI) escaped", "a\xc2\x9b", R"("a\xc2\x9b")"},
        {"lone and cut bytes", "\x9b\xff\xe2\x82", R"("\x9b\xff\xe2\x82")"},
        {"overlong and surrogate forms", "\xc0\xaf\xed\xa0\x80", R"("\xc0\xaf\xed\xa0\x80")"},
    };
    for (const QuotedCase& c : cases) {
        // The row's name is printed on a mismatch, and the remaining rows still run.
        EXPECT_EQ(quoted_name(c.input), c.quoted) << c.name;
    }
}

}  // namespace
}  // namespace morvel
