// Life 1.06: the line "#Life 1.06", then one live cell per line as "x y", signed numbers around
// any origin. Empty lines are passed over; "#N", "#C", "#D" and "#O" lines carry the texts and
// other "#" lines are ignored.

#include <cstdint>
#include <string>
#include <utility>

#include "patterns/imported_pattern.h"
#include "patterns/text_lines.h"

namespace morvel {

bool read_life_106(std::string_view text, ImportedTexts& texts, ImportSink& sink,
                   PatternReadError& error) {
    TextLines lines(text);
    lines.next();  // "#Life 1.06", which told the format
    while (lines.next()) {
        const std::string_view line = lines.line();
        if (!line.empty() && line[0] == '#') {
            take_text_line(line, texts);
            continue;
        }
        std::string_view rest = line;
        rest = without_leading_blanks(rest);
        if (rest.empty()) {
            continue;
        }
        int64_t x = 0;
        int64_t y = 0;
        NumberScan scan = scan_coordinate(rest, x);
        if (scan == NumberScan::ok) {
            if (rest.empty() || !is_blank(rest.front())) {
                scan = NumberScan::missing;
            } else {
                rest = without_leading_blanks(rest);
                scan = scan_coordinate(rest, y);
            }
        }
        rest = without_leading_blanks(rest);
        if (scan == NumberScan::out_of_range) {
            return refuse(error, PatternReadFailure::malformed, lines.number(),
                          "the cell " + quoted_excerpt(line) +
                              " lies outside the range -2147483648..2147483647");
        }
        if (scan == NumberScan::missing || !rest.empty()) {
            return refuse(error, PatternReadFailure::malformed, lines.number(),
                          quoted_excerpt(line) + " is not a cell \"x y\"");
        }
        if (!sink.live_run(x, y, 1, lines.number())) {
            return false;
        }
    }
    return true;
}

}  // namespace morvel
