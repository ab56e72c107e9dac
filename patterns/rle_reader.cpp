// RLE, the run-length form most patterns are shared in:
//   #N Glider                comment lines first: "#N" name, "#C"/"#c" comments, "#O" owner
//   x = 3, y = 3, rule = B3/S23
//   bob$2bo$3o!
// After the header, "b" is a dead cell, "o" a live one, "$" ends a row, "!" ends the pattern;
// each may carry a run count before it. Blanks and line ends may stand between items, and the
// cells may run over any number of lines of any length. A missing "!" ends at the end of file.

#include <cstddef>
#include <string>
#include <utility>

#include "patterns/imported_pattern.h"
#include "patterns/text_lines.h"

namespace morvel {
namespace {

enum class SizeScan { ok, not_a_number, larger_than_plane };

SizeScan parse_size(std::string_view text) {
    if (text.empty()) {
        return SizeScan::not_a_number;
    }
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return SizeScan::not_a_number;
        }
        value = value <= plane_cells ? value * 10 + static_cast<uint64_t>(c - '0') : value;
    }
    // A pattern may be as wide as the plane.
    return value <= plane_cells ? SizeScan::ok : SizeScan::larger_than_plane;
}

// "x = m, y = n[, rule = r]"; fields may come in any order, others are passed over.
bool read_header(std::string_view line, uint32_t number, ImportedTexts& texts,
                 PatternReadError& error) {
    bool has_x = false;
    bool has_y = false;
    while (!line.empty()) {
        std::size_t comma = line.find(',');
        // The rule is the last field, and some rule texts hold commas ("B3/S23:T64,64").
        if (trimmed(line.substr(0, line.find('='))) == "rule") {
            comma = std::string_view::npos;
        }
        const std::string_view field = line.substr(0, comma);
        line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos) {
            return refuse(
                error, PatternReadFailure::malformed, number,
                "the RLE header field " + quoted_excerpt(trimmed(field)) + " has no \"=\"");
        }
        const std::string_view key = trimmed(field.substr(0, equals));
        const std::string_view value = trimmed(field.substr(equals + 1));
        if (key == "x" || key == "y") {
            const SizeScan size = parse_size(value);
            if (size == SizeScan::larger_than_plane) {
                return refuse(error, PatternReadFailure::malformed, number,
                              larger_than_plane(key == "y"));
            }
            if (size == SizeScan::not_a_number) {
                return refuse(error, PatternReadFailure::malformed, number,
                              "the pattern's " + std::string(key == "x" ? "width" : "height") +
                                  " " + quoted_excerpt(value) + " is not a number of cells");
            }
            (key == "x" ? has_x : has_y) = true;
        } else if (key == "rule") {
            LifeRule rule;
            if (!parse_life_rule(value, rule)) {
                return refuse(error, PatternReadFailure::unsupported_rule, number,
                              std::string(value));
            }
            texts.rule = rule;
        }
    }
    if (!has_x || !has_y) {
        return refuse(error, PatternReadFailure::malformed, number,
                      "the RLE header gives no " + std::string(has_x ? "y" : "x"));
    }
    return true;
}

// The cells after the header: a state machine over the characters, since an item may run over
// a line end.
class RleCells {
  public:
    RleCells(ImportSink& sink, PatternReadError& error) : sink_(sink), error_(error) {}

    // Reads one line of cells; false on an error. Sets `finished` at "!".
    bool line(std::string_view text, uint32_t number);
    bool finish(uint32_t number);
    bool finished() const { return finished_; }

  private:
    bool item(char tag, uint32_t number);
    bool malformed(uint32_t number, std::string detail) {
        return refuse(error_, PatternReadFailure::malformed, number, std::move(detail));
    }

    void add_digit(char digit);
    std::string_view count_text() const { return {count_digits_, count_length_}; }

    ImportSink& sink_;
    PatternReadError& error_;
    uint64_t x_ = 0;
    uint64_t y_ = 0;
    // A run count not yet applied: its digits, for messages, and its value, which stops growing
    // once past the plane's size (it is too large then whatever follows).
    char count_digits_[24] = {};
    uint8_t count_length_ = 0;
    uint64_t count_ = 0;
    bool finished_ = false;
};

bool RleCells::line(std::string_view text, uint32_t number) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            add_digit(c);
        } else if (is_blank(c)) {
            continue;
        } else if (!item(c, number)) {
            return false;
        } else if (finished_) {
            return true;
        } else if (c == '$') {
            // Rows end here, whether the file's lines are short or the cells one long line.
            sink_.passed(text.data() + at + 1);
        }
    }
    return true;
}

void RleCells::add_digit(char digit) {
    // Leading zeros are dropped from the text, and digits past the 24th: any count that long is
    // refused anyway.
    if (count_length_ == 1 && count_digits_[0] == '0') {
        count_length_ = 0;
    }
    if (count_length_ < sizeof count_digits_) {
        count_digits_[count_length_++] = digit;
    }
    count_ = count_ <= plane_cells ? count_ * 10 + static_cast<uint64_t>(digit - '0') : count_;
}

bool RleCells::item(char tag, uint32_t number) {
    if (tag != 'b' && tag != 'o' && tag != '$' && tag != '!') {
        return malformed(number, "unexpected " + quoted_excerpt(std::string_view(&tag, 1)) +
                                     " among the RLE cells");
    }
    if (tag == '!') {
        if (count_length_ != 0) {
            return malformed(
                number, "the run count " + quoted_excerpt(count_text()) + " has nothing to repeat");
        }
        finished_ = true;
        return true;
    }
    const uint64_t count = count_length_ == 0 ? 1 : count_;
    count_length_ = 0;
    count_ = 0;
    // Cells x .. x + count - 1 must lie in the plane, and so must the row after a "$", whether
    // the item has a count or not.
    const uint64_t room = tag == '$' ? plane_cells - 1 - y_ : plane_cells - x_;
    if (count > room) {
        return malformed(number, larger_than_plane(tag == '$'));
    }
    if (tag == '$') {
        y_ += count;
        x_ = 0;
        return true;
    }
    if (tag == 'o' && count > 0 &&
        !sink_.live_run(static_cast<int64_t>(x_), static_cast<int64_t>(y_), count, number)) {
        return false;
    }
    x_ += count;
    return true;
}

bool RleCells::finish(uint32_t number) {
    if (count_length_ != 0) {
        return malformed(
            number, "the run count " + quoted_excerpt(count_text()) + " has nothing to repeat");
    }
    return true;
}

}  // namespace

bool read_rle(std::string_view text, ImportedTexts& texts, ImportSink& sink,
              PatternReadError& error) {
    TextLines lines(text);
    bool header_read = false;
    while (!header_read && lines.next()) {
        const std::string_view line = lines.line();
        if (line.empty() || line[0] == '#' || trimmed(line).empty()) {
            take_text_line(line, texts);
            continue;
        }
        if (!read_header(line, lines.number(), texts, error)) {
            return false;
        }
        header_read = true;
    }
    if (!header_read) {
        return refuse(error, PatternReadFailure::malformed, lines.number(),
                      "the RLE header \"x = ..., y = ...\" is missing");
    }
    RleCells cells(sink, error);
    while (!cells.finished() && lines.next()) {
        const std::string_view line = lines.line();
        if (!line.empty() && line[0] == '#') {
            take_text_line(line, texts);
        } else if (!cells.line(line, lines.number())) {
            return false;
        }
    }
    return cells.finished() || cells.finish(lines.number());
}

}  // namespace morvel
