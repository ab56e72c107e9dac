/*
 * Finds the format of a pattern text by trying one test after another and taking the first that
 * holds; a text that passes none is ".lif". The tests read the text line by line and keep nothing
 * between calls. A second function names a format for messages.
 */
#include "patterns/pattern_format.h"

#include "patterns/text_lines.h"

namespace morvel {
namespace {

// The first line is `magic`, blanks after it allowed.
bool starts_with_line(std::string_view content, std::string_view magic) {
    if (content.substr(0, magic.size()) != magic) {
        return false;
    }
    TextLines lines(content);
    lines.next();
    // The rest of the line must be blank, so "#Life 1.060" is not taken for "#Life 1.06".
    return without_leading_blanks(lines.line().substr(magic.size())).empty();
}

bool is_rle(std::string_view content) {
    TextLines lines(content);
    while (lines.next()) {
        const std::string_view line = without_leading_blanks(lines.line());
        // The "#" must be the line's very first character: an indented one is not skipped and
        // makes the answer no. Testing for an empty line first keeps the index in range.
        if (line.empty() || lines.line()[0] == '#') {
            continue;
        }
        return line[0] == 'x' && without_leading_blanks(line.substr(1)).substr(0, 1) == "=";
    }
    return false;
}

bool is_plaintext(std::string_view content) {
    if (content.substr(0, 1) == "!") {
        return true;
    }
    bool any_live = false;
    TextLines lines(content);
    while (lines.next()) {
        for (const char c : lines.line()) {
            if (c == 'O') {
                any_live = true;
            } else if (c != '.' && !is_blank(c)) {
                return false;
            }
        }
    }
    return any_live;
}

}  // namespace

PatternFormat detect_pattern_format(std::string_view content) {
    // The Life headers come first because is_rle skips "#" lines and would look past them.
    if (starts_with_line(content, "#Life 1.06")) {
        return PatternFormat::life_106;
    }
    if (starts_with_line(content, "#Life 1.05")) {
        return PatternFormat::life_105;
    }
    if (is_rle(content)) {
        return PatternFormat::rle;
    }
    if (is_plaintext(content)) {
        return PatternFormat::plaintext;
    }
    return PatternFormat::lif;
}

const char* pattern_format_name(PatternFormat format) {
    switch (format) {
        case PatternFormat::lif:
            break;
        case PatternFormat::rle:
            return "RLE";
        case PatternFormat::plaintext:
            return "plaintext";
        case PatternFormat::life_106:
            return "Life 1.06";
        case PatternFormat::life_105:
            return "Life 1.05";
    }
    return "Morvel pattern";
}

}  // namespace morvel
