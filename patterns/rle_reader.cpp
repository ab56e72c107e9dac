// RLE, the run-length form most patterns are shared in:
//   #N Glider                comment lines first: "#N" name, "#C"/"#c" comments, "#O" owner
//   x = 3, y = 3, rule = B3/S23
//   bob$2bo$3o!
// After the header, "b" is a dead cell, "o" a live one, "$" ends a row, "!" ends the pattern;
// each may carry a run count before it. Blanks and line ends may stand between items, and the
// cells may run over any number of lines of any length. A missing "!" ends at the end of file.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "patterns/imported_pattern.h"
#include "patterns/rle_block.h"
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

// What a character of the cells is to the scanner's inner loop: a digit of a run count, a dead or
// a live cell, or anything else (a row end, the end, a blank, a line end or a character that has
// no place there), which the inner loop leaves to the outer one.
enum CharKind : uint8_t { digit_char, dead_char, live_char, other_char };

constexpr std::array<uint8_t, 256> char_kinds = [] {
    std::array<uint8_t, 256> kinds{};
    kinds.fill(other_char);
    for (char c = '0'; c <= '9'; ++c) {
        kinds[static_cast<unsigned char>(c)] = digit_char;
    }
    kinds['b'] = dead_char;
    kinds['o'] = live_char;
    return kinds;
}();

// The cells after the header: a state machine over the characters, since an item may run over
// a line end and a run count may be cut by blanks and line ends ("1 2o" is 12 cells). The inner
// loop takes the digits and cells that make up nearly all of a file without a branch on which
// they are, so that a soup's random mix of them costs no mispredictions; the live runs go to the
// sink a row's stretch on one line at a time.
class RleCells {
  public:
    // `text` is what follows the header line, whose number is `header_line`, in `whole`.
    RleCells(std::string_view whole, std::string_view text, uint32_t header_line,
             ImportedTexts& texts, ImportSink& sink, PatternReadError& error)
        : text_(whole.data()),
          at_(text.data()),
          end_(text.data() + text.size()),
          line_(text.empty() ? header_line : header_line + 1),
          texts_(texts),
          sink_(sink),
          error_(error) {}

    // Reads the cells up to "!" or the end of the text; false on an error.
    bool read();

  private:
    static constexpr std::size_t run_capacity = 512;
    static constexpr std::ptrdiff_t block_bytes = 64;

    bool scan();
    bool scan_blocks();
    bool scan_characters(const char* stop);
    bool other(char c);
    void pass_text_lines();
    bool hand_over();
    uint64_t run_length() const { return digits_ != 0 ? count_ : 1; }
    bool malformed(std::string detail) {
        // The runs before the fault go first: the sink may refuse one of them.
        return hand_over() &&
               refuse(error_, PatternReadFailure::malformed, line_, std::move(detail));
    }
    bool count_without_item();
    std::string count_text() const;

    const char* const text_;
    const char* at_;
    const char* const end_;
    uint32_t line_;
    ImportedTexts& texts_;
    ImportSink& sink_;
    PatternReadError& error_;
    uint64_t x_ = 0;
    uint64_t y_ = 0;
    // A run count not yet applied: its value, at most the plane's size + 1 (any larger count is
    // as much too large), how many digits it has and where its first one stands. The count is 0
    // while no digit is pending.
    uint64_t count_ = 0;
    uint64_t digits_ = 0;
    const char* count_start_ = nullptr;
    bool finished_ = false;
    // The live runs of row y_ on line line_ not yet handed over.
    std::size_t run_count_ = 0;
    LiveRun runs_[run_capacity + 1];
};

bool RleCells::read() {
    pass_text_lines();
    while (at_ < end_) {
        if (!scan()) {
            return false;
        }
        if (at_ == end_) {
            break;
        }
        const char c = *at_++;
        if (!other(c)) {
            return false;
        }
        if (finished_) {
            return true;
        }
    }
    return hand_over() && count_without_item();
}

// Takes the digits and cells from at_ on, up to a character of another kind or the end; false
// when the read must stop.
bool RleCells::scan() {
    while (true) {
        if (digits_ == 0 && !scan_blocks()) {
            return false;
        }
        const char* const stop = end_ - at_ > block_bytes ? at_ + block_bytes : end_;
        if (!scan_characters(stop)) {
            return false;
        }
        if (at_ == end_ || char_kinds[static_cast<unsigned char>(*at_)] == other_char) {
            return true;
        }
    }
}

#if defined(__SSE2__)

// With no count pending, takes 64 characters at a time while they are digits and cells: an item
// at a time instead of a character, with no branch on its count, which comes whole with the
// block. Stops after the last cell of a block holding anything else, or holding only digits, for
// scan_characters.
bool RleCells::scan_blocks() {
    // Where no count of three digits or more stands, a block's items make at most this many
    // cells.
    constexpr uint64_t most_block_cells = 64 * 99;
    const char* at = at_;
    RleBlock block;
    while (end_ - at >= block_bytes && at - text_ >= 2) {
        if (run_count_ + block_bytes > run_capacity && !hand_over()) {
            return false;
        }
        read_rle_block(at, block);
        uint64_t cells = block.cells;
        const uint64_t other = ~(block.digits | cells);
        cells &= (other & (uint64_t{0} - other)) - 1;  // before the first other character
        const uint64_t long_counts = block.digits << 1 & block.digits << 2 & block.digits << 3;
        if (cells == 0 || (cells & long_counts) != 0 || x_ > plane_cells - most_block_cells) {
            break;  // each character on its own, as at the plane's edge
        }
        uint64_t x = x_;
        std::size_t run_count = run_count_;
        for (uint64_t left = cells; left != 0; left &= left - 1) {
            const int item = __builtin_ctzll(left);
            const uint64_t length = block.lengths[item];
            runs_[run_count] = {static_cast<int64_t>(x), length};
            run_count += static_cast<std::size_t>((block.kept >> item) & 1);
            x += length;
        }
        x_ = x;
        run_count_ = run_count;
        at += 64 - __builtin_clzll(cells);
        if (other != 0) {
            break;
        }
    }
    at_ = at;
    return true;
}

#else

bool RleCells::scan_blocks() {
    return true;
}

#endif

// Takes the digits and cells from at_ on a character at a time, up to `stop`, a character of
// another kind or the end.
bool RleCells::scan_characters(const char* stop) {
    const char* at = at_;
    uint64_t x = x_;
    uint64_t count = count_;
    uint64_t digits = digits_;
    const char* count_start = count_start_;
    std::size_t run_count = run_count_;
    for (; at < stop; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        const uint8_t kind = char_kinds[c];
        if (kind == other_char) {
            break;
        }
        // All ones for a digit, else 0: the selections below are masks, not branches.
        const uint64_t digit = uint64_t{0} - static_cast<uint64_t>(kind == digit_char);
        // The count is 0 while no digit is pending, so this is 1 then.
        const uint64_t length = count | static_cast<uint64_t>(digits == 0);
        const uint64_t cells = length & ~digit;
        // Cells x .. x + length - 1 must lie in the plane.
        if (cells > plane_cells - x) {
            run_count_ = run_count;
            return malformed(larger_than_plane(false));
        }
        // Written for every character, kept for a live run of at least one cell.
        runs_[run_count] = {static_cast<int64_t>(x), length};
        run_count +=
            static_cast<std::size_t>(kind == live_char) & static_cast<std::size_t>(cells != 0);
        x += cells;
        count_start = digits == 0 ? at : count_start;
        // Any count past the plane's size is refused whatever follows, so it stops growing.
        const uint64_t grown = std::min(count * 10 + (c - uint64_t{'0'}), plane_cells + 1);
        count = grown & digit;
        digits = (digits + 1) & digit;
        if (run_count == run_capacity) {
            run_count_ = run_count;
            if (!hand_over()) {
                return false;
            }
            run_count = 0;
        }
    }
    at_ = at;
    x_ = x;
    count_ = count;
    digits_ = digits;
    count_start_ = count_start;
    run_count_ = run_count;
    return true;
}

// The character `c` after the inner loop stopped at it; at_ is past it.
bool RleCells::other(char c) {
    if (c == '\n' || c == '\r') {
        if (c == '\r' && at_ < end_ && *at_ == '\n') {
            ++at_;
        }
        if (!hand_over()) {
            return false;
        }
        if (at_ < end_) {
            ++line_;
            pass_text_lines();
        }
        return true;
    }
    if (is_blank(c)) {
        return true;
    }
    if (c == '$') {
        // The row after it must lie in the plane, whether the "$" has a count or not.
        const uint64_t rows = run_length();
        if (rows > plane_cells - 1 - y_) {
            return malformed(larger_than_plane(true));
        }
        if (!hand_over()) {
            return false;
        }
        y_ += rows;
        x_ = 0;
        count_ = 0;
        digits_ = 0;
        // Rows end here, whether the file's lines are short or the cells one long line.
        sink_.passed(at_);
        return true;
    }
    if (c == '!') {
        finished_ = true;
        return hand_over() && count_without_item();
    }
    return malformed("unexpected " + quoted_excerpt(std::string_view(&c, 1)) +
                     " among the RLE cells");
}

// At the start of a line: takes the "#" lines from here on.
void RleCells::pass_text_lines() {
    while (at_ < end_ && *at_ == '#') {
        const char* line_end = at_;
        while (line_end < end_ && *line_end != '\n' && *line_end != '\r') {
            ++line_end;
        }
        take_text_line(std::string_view(at_, static_cast<std::size_t>(line_end - at_)), texts_);
        at_ = line_end;
        if (at_ == end_) {
            return;
        }
        at_ += *at_ == '\r' && at_ + 1 < end_ && at_[1] == '\n' ? 2 : 1;
        if (at_ == end_) {
            return;
        }
        ++line_;
    }
}

bool RleCells::hand_over() {
    const std::size_t count = run_count_;
    run_count_ = 0;
    return count == 0 || sink_.live_runs(static_cast<int64_t>(y_), runs_, count, line_);
}

bool RleCells::count_without_item() {
    if (digits_ == 0) {
        return true;
    }
    return refuse(error_, PatternReadFailure::malformed, line_,
                  "the run count " + quoted_excerpt(count_text()) + " has nothing to repeat");
}

// The pending count's digits as the file gives them, without leading zeros and the blanks, line
// ends and "#" lines among them, and at most 24 of them: any count that long is refused anyway.
std::string RleCells::count_text() const {
    std::string text;
    bool line_start = false;
    for (const char* at = count_start_; at < at_; ++at) {
        const char c = *at;
        if (line_start && c == '#') {
            while (at + 1 < at_ && at[1] != '\n' && at[1] != '\r') {
                ++at;
            }
            line_start = false;
        } else if (c >= '0' && c <= '9') {
            if (text == "0") {
                text.clear();
            }
            if (text.size() < 24) {
                text += c;
            }
            line_start = false;
        } else {
            if (c == '\r' && at + 1 < at_ && at[1] == '\n') {
                ++at;
            }
            line_start = c == '\n' || c == '\r';
        }
    }
    return text;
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
    RleCells cells(text, lines.rest(), lines.number(), texts, sink, error);
    return cells.read();
}

}  // namespace morvel
