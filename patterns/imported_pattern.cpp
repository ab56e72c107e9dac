/*
 * Gathers the text handling that the format readers share: tag lines build up an ImportedTexts,
 * and pieces of a file are shortened and quoted for error messages.
 */
#include "patterns/imported_pattern.h"

#include "base/quoted_name.h"

namespace morvel {

void join_text(std::string& joined, std::string_view separator, std::string_view text) {
    // An empty first text leaves nothing behind, so "#C" followed by "#C a" gives "a" without a
    // leading line break.
    if (!joined.empty()) {
        joined += separator;
    }
    joined += text;
}

std::string quoted_excerpt(std::string_view text) {
    constexpr std::size_t longest = 40;
    if (text.size() <= longest) {
        return quoted_name(text);
    }
    return quoted_name(text.substr(0, longest)) + "...";
}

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
            join_text(texts.description, ",", text);
            return true;
        case 'C':
        case 'c':
        case 'D':
            join_text(texts.comments, "\r\n", text);
            return true;
        case 'O':
            // Unlike names and comments, which add up, a later "#O" line replaces an earlier one.
            texts.owner = std::string(text);
            return true;
        default:
            return false;
    }
}

}  // namespace morvel
