// The RLE reader's cells against a reader that takes them one character at a time, the plainest
// reading of the format: the same runs to the sink on the same lines, the same rows passed, the
// same texts and the same refusal with the same words, for texts made of the format's pieces
// mixed at random with the hostile ones (counts past the plane, NULs, CR line ends, comment lines
// among the cells, a count cut by blanks) and for long lines, and with a sink that stops the read
// at each run in turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "patterns/imported_pattern.h"
#include "patterns/text_lines.h"

namespace morvel::testing {
namespace {

// Everything a read gives its sink and its caller.
struct Reading {
    bool read = false;
    std::vector<std::string> calls;  // "run x y length line" and "passed offset"
    PatternReadError error;
    ImportedTexts texts;
};

bool operator==(const Reading& a, const Reading& b) {
    return a.read == b.read && a.calls == b.calls && a.error.failure == b.error.failure &&
           a.error.line == b.error.line && a.error.detail == b.error.detail &&
           a.error.limit == b.error.limit && a.texts.description == b.texts.description &&
           a.texts.comments == b.texts.comments && a.texts.owner == b.texts.owner;
}

void PrintTo(const Reading& reading, std::ostream* out) {
    *out << (reading.read ? "read"
                          : "refused at line " + std::to_string(reading.error.line) + ": " +
                                reading.error.detail)
         << ", " << reading.calls.size() << " calls";
    for (std::size_t i = 0; i < reading.calls.size() && i < 12; ++i) {
        *out << "; " << reading.calls[i];
    }
}

// Records what it is given; refuses the run numbered `refused_run` (from 0), if any.
class RecordingSink final : public ImportSink {
  public:
    RecordingSink(std::string_view text, Reading& reading, std::optional<std::size_t> refused_run)
        : text_(text), reading_(reading), refused_run_(refused_run) {}

    bool live_run(int64_t x, int64_t y, uint64_t length, uint32_t line) override {
        if (refused_run_ && runs_++ == *refused_run_) {
            reading_.error.failure = PatternReadFailure::too_many_cells;
            reading_.error.line = line;
            reading_.error.limit = 7;
            return false;
        }
        reading_.calls.push_back("run " + std::to_string(x) + " " + std::to_string(y) + " " +
                                 std::to_string(length) + " " + std::to_string(line));
        return true;
    }
    void passed(const char* position) override {
        reading_.calls.push_back("passed " + std::to_string(position - text_.data()));
    }

  private:
    std::string_view text_;
    Reading& reading_;
    std::optional<std::size_t> refused_run_;
    std::size_t runs_ = 0;
};

// The cells one character at a time: a digit adds to the count, a blank is passed over, anything
// else is an item or a fault. The header line is passed over unread.
class ReferenceCells {
  public:
    ReferenceCells(ImportSink& sink, PatternReadError& error) : sink_(sink), error_(error) {}

    bool line(std::string_view text, uint32_t number) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            if (c >= '0' && c <= '9') {
                if (digits_ == "0") {
                    digits_.clear();
                }
                if (digits_.size() < 24) {
                    digits_ += c;
                }
                count_ =
                    count_ <= plane_cells ? count_ * 10 + static_cast<uint64_t>(c - '0') : count_;
            } else if (is_blank(c)) {
                continue;
            } else if (!item(c, number)) {
                return false;
            } else if (finished_) {
                return true;
            } else if (c == '$') {
                sink_.passed(text.data() + at + 1);
            }
        }
        return true;
    }
    bool finish(uint32_t number) { return digits_.empty() || nothing_to_repeat(number); }
    bool finished() const { return finished_; }

  private:
    bool malformed(uint32_t number, std::string detail) {
        return refuse(error_, PatternReadFailure::malformed, number, std::move(detail));
    }
    bool nothing_to_repeat(uint32_t number) {
        return malformed(number,
                         "the run count " + quoted_excerpt(digits_) + " has nothing to repeat");
    }
    bool item(char tag, uint32_t number) {
        if (tag != 'b' && tag != 'o' && tag != '$' && tag != '!') {
            return malformed(number, "unexpected " + quoted_excerpt(std::string_view(&tag, 1)) +
                                         " among the RLE cells");
        }
        if (tag == '!') {
            finished_ = true;
            return digits_.empty() || nothing_to_repeat(number);
        }
        const uint64_t count = digits_.empty() ? 1 : count_;
        digits_.clear();
        count_ = 0;
        const uint64_t room = tag == '$' ? plane_cells - 1 - y_ : plane_cells - x_;
        if (count > room) {
            return malformed(number, larger_than_plane(tag == '$'));
        }
        if (tag == '$') {
            y_ += count;
            x_ = 0;
        } else {
            if (tag == 'o' && count > 0 &&
                !sink_.live_run(static_cast<int64_t>(x_), static_cast<int64_t>(y_), count,
                                number)) {
                return false;
            }
            x_ += count;
        }
        return true;
    }

    ImportSink& sink_;
    PatternReadError& error_;
    uint64_t x_ = 0;
    uint64_t y_ = 0;
    std::string digits_;
    uint64_t count_ = 0;
    bool finished_ = false;
};

bool read_rle_by_character(std::string_view text, ImportedTexts& texts, ImportSink& sink,
                           PatternReadError& error) {
    TextLines lines(text);
    bool header_passed = false;
    while (!header_passed && lines.next()) {
        const std::string_view line = lines.line();
        if (line.empty() || line[0] == '#' || trimmed(line).empty()) {
            take_text_line(line, texts);
        } else {
            header_passed = true;
        }
    }
    ReferenceCells cells(sink, error);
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

using Reader = bool (*)(std::string_view, ImportedTexts&, ImportSink&, PatternReadError&);

Reading reading_of(Reader reader, std::string_view text, std::optional<std::size_t> refused_run) {
    Reading reading;
    RecordingSink sink(text, reading, refused_run);
    reading.read = reader(text, reading.texts, sink, reading.error);
    return reading;
}

void expect_read_alike(const std::string& text,
                       std::optional<std::size_t> refused_run = std::nullopt) {
    const Reading expected = reading_of(read_rle_by_character, text, refused_run);
    EXPECT_EQ(reading_of(read_rle, text, refused_run), expected)
        << "text: \"" << text.substr(0, 400) << "\"";
}

const std::string header = "#N soup\nx = 9, y = 9\n";

TEST(RleCellsTest, ReadsAsOneCharacterAtATime) {
    const std::vector<std::string> cases = {
        "",
        "\n",
        "bo$2bo$3o!",
        "3o$\n#C between rows\n2b2o!",
        "2\n#C in a count\n3o!",  // the count is 23
        "1 2o$0o$00b007o!",       // 12 cells, none, then 7 after 0 dead
        "o\r\nbo\rb2o\r\n\r!",    // every line end
        "o$2o",                   // no "!"
        "3o$12",                  // a count at the end
        "3o$12\n",                // the same before a line end
        "2o12!",                  // a count before "!"
        "o!\nx junk after the end",
        "4294967296o!",    // as wide as the plane
        "4294967295bo!",   // the last column
        "4294967295b2o!",  // one past it
        "4294967297b!",
        "99999999999999999999999999999999o!",
        "000000000000000000000000000000000000012o!",
        "4294967295$o!",  // the last row
        "4294967294$$o!",
        "4294967296$!",
        "2o\x01o!",
        std::string("2o\0o!", 5),
        "2ox",
        " \t\v\fo b $!",
        "o#C not at a line's start\n!",
        " #C after a blank\n!",
        "#C only comments\n#N and a name",
        "3o$#",
        "12\r\n#N name\r\n#C a\r34\n5!",  // 12345 with nothing to repeat
        "b2\n\n3o!",
        "0$0$o!",
        // 2^64 + 5 cells amid a long stretch of cells: a count that would wrap to 5.
        std::string(80, 'b') + "18446744073709551621o" + std::string(80, 'o') + "!",
        std::string(70, 'o') + "00000000000000000000000000000000000000000000000001o" + "!",
    };
    for (const std::string& cells : cases) {
        expect_read_alike(header + cells);
    }
    // The header's line end is the text's last character, or there is none.
    expect_read_alike("x = 1, y = 1\n");
    expect_read_alike("x = 1, y = 1");
}

// Texts of the format's pieces, mixed at random, of up to `most_pieces` pieces.
std::string random_cells(std::mt19937& random, int most_pieces) {
    static const std::vector<std::string> pieces = [] {
        // "|" stands between the pieces; the NUL is added apart.
        const std::string_view joined =
            "o|o|o|b|b|b|2o|3b|12o|$|2|3|9|0|17|$|!|o|b|o|b|99b|4294967295b|\n|\r\n|\r| |\t|"
            "#C c\n|#N n\r\n|#O o\r|#|x|4294967295|4294967296|2147483648|"
            "99999999999999999999999999|\n\n";
        std::vector<std::string> split(1, std::string(1, '\0'));
        for (std::size_t start = 0; start <= joined.size();) {
            const std::size_t bar = std::min(joined.find('|', start), joined.size());
            split.emplace_back(joined.substr(start, bar - start));
            start = bar + 1;
        }
        return split;
    }();
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, most_pieces);
    std::string text;
    for (int i = length(random); i > 0; --i) {
        text += pieces[piece(random)];
    }
    return text;
}

TEST(RleCellsTest, ReadsRandomTextsAsOneCharacterAtATime) {
    std::mt19937 random(20270104);
    for (int i = 0; i < 20000; ++i) {
        // Mostly short; some long enough that whole stretches of the cells are taken at once.
        expect_read_alike(header + random_cells(random, i % 4 == 0 ? 400 : 40));
        if (HasFailure()) {
            return;
        }
    }
}

// A soup's row of `width` cells with counts, on one line or in lines of 70 characters.
std::string soup_rows(std::mt19937& random, uint32_t width, uint32_t rows, bool one_line) {
    std::bernoulli_distribution live(0.35);
    std::string text;
    std::size_t line_start = 0;
    for (uint32_t y = 0; y < rows; ++y) {
        uint32_t x = 0;
        while (x < width) {
            const bool alive = live(random);
            uint32_t run = 1;
            while (x + run < width && live(random) == alive) {
                ++run;
            }
            text += (run > 1 ? std::to_string(run) : "") + (alive ? "o" : "b");
            x += run;
            if (!one_line && text.size() - line_start > 70) {
                text += "\n";
                line_start = text.size();
            }
        }
        text += y + 1 < rows ? "$" : "!";
    }
    return text;
}

TEST(RleCellsTest, ReadsLongLinesAsOneCharacterAtATime) {
    std::mt19937 random(7);
    // More runs on a line and in a row than the reader gathers before it hands them over.
    expect_read_alike(header + soup_rows(random, 20000, 3, true));
    expect_read_alike(header + soup_rows(random, 3000, 20, false));
    expect_read_alike(header + std::string(100000, 'o') + "$" + std::string(70000, ' ') + "o!");
}

TEST(RleCellsTest, StopsWhereTheSinkRefusesARun) {
    std::mt19937 random(11);
    const std::string text = header + soup_rows(random, 2000, 4, true) + "\n";
    const Reading whole = reading_of(read_rle_by_character, text, std::nullopt);
    ASSERT_TRUE(whole.read);
    std::size_t runs = 0;
    for (const std::string& call : whole.calls) {
        runs += call.starts_with("run") ? 1 : 0;
    }
    ASSERT_GT(runs, 1000u);
    for (std::size_t refused = 0; refused < runs; refused += 37) {
        expect_read_alike(text, refused);
    }
    expect_read_alike(text, runs - 1);
    // A fault on the line after the refused run's: the refusal comes first.
    expect_read_alike(header + "o$3o\n2o7bx!", 3);
    expect_read_alike(header + "o$3o\n2o7bx!", 4);
    expect_read_alike(header + "o$3o\n2o4294967296o!", 3);
}

}  // namespace
}  // namespace morvel::testing
