#pragma once
// The pattern file formats Morvel reads, told apart by their content (never by the name).

#include <string_view>

namespace morvel {

enum class PatternFormat {
    lif,        // Morvel's own ".lif" text, also whatever is no other format
    rle,        // "x = m, y = n" header and run-length cells
    plaintext,  // ".cells": "!" comments, rows of "." and "O"
    life_106,   // "#Life 1.06", then "x y" per live cell
    life_105,   // "#Life 1.05", then "#P x y" blocks of "." and "*" rows around the centre
};

// A file whose first line is "#Life 1.06" is Life 1.06, "#Life 1.05" Life 1.05; one whose first
// line that is neither empty nor a "#" line begins "x =" is RLE; one whose first line starts with
// "!", or whose every line is made of "." and "O" with at least one "O", is plaintext. Anything
// else is ".lif".
PatternFormat detect_pattern_format(std::string_view content);

// "Morvel pattern", "RLE", "plaintext", "Life 1.06", "Life 1.05": for messages.
const char* pattern_format_name(PatternFormat format);

}  // namespace morvel
