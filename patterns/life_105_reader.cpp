// Life 1.05, the ".lif" files most widely shared:
//   #Life 1.05
//   #D Glider              description lines, which become the comments
//   #N                     the normal rule, B3/S23
//   #R 23/36               a rule, survival counts first
//   #P -1 -1               a block whose top-left cell is (x, y) from the pattern's centre
//   .*.                    the block's rows, "*" live and "." dead, counted from the "#P" line
// Other "#" lines are passed over. Rows before the first "#P" form a block at (0, 0).

#include <cstdint>
#include <string>

#include "patterns/imported_pattern.h"
#include "patterns/text_lines.h"

namespace morvel {
namespace {

// "#P x y": two numbers in the 32-bit signed range and nothing else.
bool block_corner(std::string_view line, int64_t& x, int64_t& y) {
    std::string_view rest = without_leading_blanks(line.substr(2));
    if (scan_coordinate(rest, x) != NumberScan::ok || rest.empty() || !is_blank(rest.front())) {
        return false;
    }
    rest = without_leading_blanks(rest);
    return scan_coordinate(rest, y) == NumberScan::ok && trimmed(rest).empty();
}

bool tag_line(std::string_view line, uint32_t number, ImportedTexts& texts, PatternReadError& error,
              int64_t& block_x, int64_t& block_y, int64_t& row) {
    const char tag = line.size() < 2 ? '\0' : line[1];
    if (tag == 'D' || tag == 'C') {
        take_text_line(line, texts);
    } else if (tag == 'N') {
        texts.rule = LifeRule{1u << 3, (1u << 2) | (1u << 3)};
    } else if (tag == 'R') {
        const std::string_view notation = trimmed(line.substr(2));
        LifeRule rule;
        if (!parse_life_rule(notation, rule)) {
            return refuse(error, PatternReadFailure::unsupported_rule, number,
                          std::string(notation));
        }
        texts.rule = rule;
    } else if (tag == 'P') {
        if (!block_corner(line, block_x, block_y)) {
            return refuse(error, PatternReadFailure::malformed, number,
                          "the block line " + quoted_excerpt(line) +
                              " does not give its corner \"#P x y\" (-2147483648..2147483647)");
        }
        row = 0;
    }
    return true;
}

}  // namespace

bool read_life_105(std::string_view text, ImportedTexts& texts, ImportSink& sink,
                   PatternReadError& error) {
    TextLines lines(text);
    lines.next();  // "#Life 1.05", which told the format
    int64_t block_x = 0;
    int64_t block_y = 0;
    int64_t row = 0;
    while (lines.next()) {
        const std::string_view line = lines.line();
        if (!line.empty() && line[0] == '#') {
            if (!tag_line(line, lines.number(), texts, error, block_x, block_y, row)) {
                return false;
            }
            continue;
        }
        if (!read_picture_row(line, lines.number(), block_x, block_y + row, "*",
                              "in a row of cells (\".\" is a dead cell, \"*\" a live one)", sink,
                              error)) {
            return false;
        }
        ++row;
    }
    return true;
}

}  // namespace morvel
