/*
 * Turns pieces of pattern text into numbers, runs of live cells and descriptive texts for the
 * format readers. A picture row is scanned once, its runs gathered in a small array and passed to
 * the sink in batches. Functions that can refuse input return false, with the reason put in the
 * error by the sink or by `refuse`, so a reader can simply pass the false on.
 */
#include "patterns/imported_pattern.h"

#include <utility>

#include "base/quoted_name.h"
#include "patterns/text_lines.h"

namespace morvel {

// From "-12 5" this takes -12 and leaves " 5". When no digit is found, `text` stays as it was,
// sign included; a number out of range is still consumed, but `value` is not written.
NumberScan scan_coordinate(std::string_view& text, int64_t& value) {
    std::size_t length = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        ++length;
    }
    const std::size_t digits_start = length;
    uint64_t magnitude = 0;
    bool too_large = false;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[length] - '0');
        // The flag stays set because a long run of digits can wrap `magnitude` back to a small
        // value. It is set before the first wrap can happen.
        too_large = too_large || magnitude > (uint64_t{1} << 31);
        ++length;
    }
    if (length == digits_start) {
        return NumberScan::missing;
    }
    text.remove_prefix(length);
    // The range is lopsided: 2147483648 is accepted only after a minus sign.
    if (too_large || (!negative && magnitude == (uint64_t{1} << 31))) {
        return NumberScan::out_of_range;
    }
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return NumberScan::ok;
}

// Always false, so that a reader can refuse and return in one statement. The error's path and
// limit are left alone.
bool refuse(PatternReadError& error, PatternReadFailure failure, uint32_t line,
            std::string detail) {
    error.failure = failure;
    error.line = line;
    error.detail = std::move(detail);
    return false;
}

bool read_picture_row(std::string_view line, uint32_t number, int64_t x, int64_t y,
                      std::string_view live, std::string_view what_rows_hold, ImportSink& sink,
                      PatternReadError& error) {
    // The live characters as bits, looked up with a shift where a search of `live` would cost
    // a call for each character.
    uint64_t live_bits[4] = {0, 0, 0, 0};
    for (const char c : live) {
        const auto code = static_cast<unsigned char>(c);
        // The upper bits of the code choose the word and the lower six the bit: "*" is 42, so bit
        // 42 of word 0. The cast to unsigned char keeps characters above 127 from giving a
        // negative index.
        live_bits[code >> 6] |= uint64_t{1} << (code & 63);
    }
    const auto is_live = [&live_bits](char c) {
        const auto code = static_cast<unsigned char>(c);
        return ((live_bits[code >> 6] >> (code & 63)) & 1) != 0;
    };
    // The row's runs go to the sink in stretches, all of them before any fault after them.
    constexpr std::size_t stretch = 64;
    LiveRun runs[stretch];
    std::size_t run_count = 0;
    // The count is reset before the sink is called, so the array can be filled again afterwards.
    // With no runs gathered the sink is not called, and a row of dead cells succeeds.
    const auto hand_over = [&] {
        const std::size_t count = run_count;
        run_count = 0;
        return count == 0 || sink.live_runs(y, runs, count, number);
    };
    std::size_t column = 0;
    while (column < line.size()) {
        const char c = line[column];
        if (c == '.') {
            ++column;
        } else if (is_live(c)) {
            const std::size_t first = column;
            while (column < line.size() && is_live(line[column])) {
                ++column;
            }
            // With `x` at -1, the row ".**." gives the run {0, 2}. There is always room for it,
            // since a full array is handed over at once.
            runs[run_count++] = {x + static_cast<int64_t>(first), column - first};
            if (run_count == stretch && !hand_over()) {
                return false;
            }
        } else if (without_leading_blanks(line.substr(column)).empty()) {
            // Blanks are accepted only when nothing else follows them; a blank between cells is
            // refused below.
            break;
        } else {
            // The runs before the bad character go first: if the sink refuses one of them, its
            // error stands and is not overwritten by this later one.
            return hand_over() && refuse(error, PatternReadFailure::malformed, number,
                                         "unexpected " + quoted_excerpt(line.substr(column, 1)) +
                                             " " + std::string(what_rows_hold));
        }
    }
    return hand_over();
}

std::string larger_than_plane(bool taller) {
    return std::string("the pattern would be ") + (taller ? "taller" : "wider") +
           " than the plane (" + std::to_string(plane_cells) + " cells)";
}

// The cut is made before quoting, so the dots stand outside the quoted name and show that text was
// left out.
std::string quoted_excerpt(std::string_view text) {
    constexpr std::size_t longest = 40;
    if (text.size() <= longest) {
        return quoted_name(text);
    }
    return quoted_name(text.substr(0, longest)) + "...";
}

// The length check comes first because both the tag character and the text after it are taken by
// position.
bool take_text_line(std::string_view line, ImportedTexts& texts) {
    if (line.size() < 2 || line[0] != '#') {
        return false;
    }
    std::string_view text = line.substr(2);
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    switch (line[1]) {
        case 'N':
            join_description(texts, text);
            return true;
        case 'C':
        case 'c':
        case 'D':
            join_comment(texts, text);
            return true;
        case 'O':
            set_owner(texts, text);
            return true;
        default:
            return false;
    }
}

}  // namespace morvel
