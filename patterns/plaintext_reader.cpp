// Plaintext (".cells"): lines starting with "!" are comments ("!Name: Glider" gives the name),
// every other line is a row of the picture, "." a dead cell and "O" a live one ("*" is taken for
// a live cell too). Blanks may end a row; an empty line is an empty row.

#include "patterns/imported_pattern.h"
#include "patterns/text_lines.h"

namespace morvel {
namespace {

void comment_line(std::string_view text, ImportedTexts& texts) {
    text = without_leading_blanks(text);
    constexpr std::string_view name_field = "Name:";
    if (text.substr(0, name_field.size()) == name_field) {
        join_description(texts, trimmed(text.substr(name_field.size())));
    } else {
        join_comment(texts, text);
    }
}

}  // namespace

bool read_plaintext(std::string_view text, ImportedTexts& texts, ImportSink& sink,
                    PatternReadError& error) {
    TextLines lines(text);
    int64_t row = 0;
    while (lines.next()) {
        const std::string_view line = lines.line();
        if (!line.empty() && line[0] == '!') {
            comment_line(line.substr(1), texts);
            continue;
        }
        std::size_t column = 0;
        while (column < line.size()) {
            const char c = line[column];
            if (c == '.') {
                ++column;
            } else if (c == 'O' || c == '*') {
                const std::size_t first = column;
                while (column < line.size() && (line[column] == 'O' || line[column] == '*')) {
                    ++column;
                }
                if (!sink.live_run(static_cast<int64_t>(first), row, column - first)) {
                    error.line = lines.number();
                    return false;
                }
            } else if (without_leading_blanks(line.substr(column)).empty()) {
                break;
            } else {
                error.failure = PatternReadFailure::malformed;
                error.line = lines.number();
                error.detail = "unexpected " + quoted_excerpt(line.substr(column, 1)) +
                               " in a row of the picture (\".\" is a dead cell, \"O\" a live one)";
                return false;
            }
        }
        ++row;
    }
    return true;
}

}  // namespace morvel
