#pragma once
// The value forms of the settings file: colours "r,g,b", "Yes"/"No", and lists of leading
// decimal numbers separated by commas ("%d", "%d,%d,%d,%d").

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace morvel {

// The leading numbers of `text`, each signed decimal with blanks before it, the next one only
// after a comma that follows the last at once (as "%d,%d,%d" reads them). Stops at `capacity`
// numbers or at the first thing that is not such a number; returns how many were read. A number
// too large for a long is saturated.
std::size_t read_leading_numbers(std::string_view text, long* numbers, std::size_t capacity);

// "Yes" in any case is true, any other text false.
bool yes_from_text(std::string_view text);
const char* yes_no_text(bool yes);

// Reads up to three numbers into the red, green and blue of `color`, each number's low 8 bits;
// the components the text does not give stay as they are. False when the text starts with no
// number.
bool color_from_text(std::string_view text, COLORREF& color);
std::string color_text(COLORREF color);

}  // namespace morvel
