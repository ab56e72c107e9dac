/*
 * Reads and writes the text forms of settings values. Number lists and colours share one scanner,
 * which moves a position through the text and advances it only after a complete number. The count
 * of numbers read then tells color_from_text which components to overwrite.
 */
#include "app/settings_values.h"

#include <strings.h>

#include <cctype>
#include <climits>
#include <cstdio>

namespace morvel {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// One signed decimal number at `at` (after blanks); moves `at` past it. False, leaving `at`,
// when there is none.
bool read_number(std::string_view text, std::size_t& at, long& number) {
    std::size_t i = at;
    while (i < text.size() && is_blank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A sign must touch its digits: "- 5" is no number.
    if (i >= text.size() || !is_digit(text[i])) {
        return false;
    }
    long value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, as signed overflow is undefined. Stopping at LONG_MAX also
        // keeps the negation below in range.
        if (value > (LONG_MAX - digit) / 10) {
            value = LONG_MAX;  // saturated; the remaining digits change nothing
        } else {
            value = value * 10 + digit;
        }
    }
    number = negative ? -value : value;
    at = i;
    return true;
}

}  // namespace

std::size_t read_leading_numbers(std::string_view text, long* numbers, std::size_t capacity) {
    std::size_t count = 0;
    std::size_t at = 0;
    // "10, 20" gives 2 numbers; "10 ,20" and "10," give 1.
    while (count < capacity && read_number(text, at, numbers[count])) {
        ++count;
        if (at >= text.size() || text[at] != ',') {
            break;
        }
        ++at;
    }
    return count;
}

bool yes_from_text(std::string_view text) {
    // The length test refuses longer words such as "Yesterday", of which only three characters
    // would be compared.
    return text.size() == 3 && strncasecmp(text.data(), "Yes", 3) == 0;
}

const char* yes_no_text(bool yes) {
    return yes ? "Yes" : "No";
}

bool color_from_text(std::string_view text, COLORREF& color) {
    long components[3];
    const std::size_t count = read_leading_numbers(text, components, 3);
    if (count == 0) {
        return false;
    }
    int bytes[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    for (std::size_t i = 0; i < count; ++i) {
        // Negative numbers wrap in the unsigned conversion before the mask: "300,-1" gives red 44
        // and green 255 and leaves blue alone.
        bytes[i] = static_cast<int>(static_cast<unsigned long>(components[i]) & 0xFF);
    }
    color = RGB(bytes[0], bytes[1], bytes[2]);
    return true;
}

std::string color_text(COLORREF color) {
    // The longest text, "255,255,255", takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u,%u,%u", unsigned{GetRValue(color)},
                  unsigned{GetGValue(color)}, unsigned{GetBValue(color)});
    return text;
}

}  // namespace morvel
