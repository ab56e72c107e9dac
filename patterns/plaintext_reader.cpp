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
        if (!read_picture_row(line, lines.number(), 0, row, "O*",
                              "in a row of the picture (\".\" is a dead cell, \"O\" a live one)",
                              sink, error)) {
            return false;
        }
        ++row;
    }
    return true;
}

}  // namespace morvel
