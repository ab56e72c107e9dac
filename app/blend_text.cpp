#include "app/blend_text.h"

#include <cstdio>

namespace morvel {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one "%d" at `at` into the low 8 bits of `component`, the way the standard conversion
// does (blanks, an optional sign, at least one digit), but without overflow however many digits
// follow. Returns false, and leaves `at` and `component` alone, when there is no number.
bool read_component(std::string_view line, std::size_t& at, std::uint8_t& component) {
    std::size_t i = at;
    while (i < line.size() && is_blank(line[i])) {
        ++i;
    }
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
        negative = line[i] == '-';
        ++i;
    }
    if (i >= line.size() || !is_digit(line[i])) {
        return false;
    }
    unsigned low_bits = 0;  // the value modulo 256, which is all a component keeps
    for (; i < line.size() && is_digit(line[i]); ++i) {
        low_bits = (low_bits * 10 + static_cast<unsigned>(line[i] - '0')) & 0xFFu;
    }
    component = static_cast<std::uint8_t>(negative ? (256u - low_bits) & 0xFFu : low_bits);
    at = i;
    return true;
}

std::uint32_t read_color(std::string_view line) {
    std::uint8_t components[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (at >= line.size() || line[at] != ',') {
                break;
            }
            ++at;
        }
        if (!read_component(line, at, components[k])) {
            break;
        }
    }
    return static_cast<std::uint32_t>(components[0]) |
           (static_cast<std::uint32_t>(components[1]) << 8) |
           (static_cast<std::uint32_t>(components[2]) << 16);
}

bool holds_something(std::string_view line) {
    for (const char c : line) {
        if (!is_blank(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string blend_colors_to_text(std::span<const std::uint32_t> colors) {
    std::string text;
    for (const std::uint32_t color : colors) {
        char line[16];
        std::snprintf(line, sizeof line, "%d,%d,%d\r\n", static_cast<int>(color & 0xFFu),
                      static_cast<int>((color >> 8) & 0xFFu),
                      static_cast<int>((color >> 16) & 0xFFu));
        text += line;
    }
    return text;
}

std::size_t blend_text_to_colors(std::string_view text, std::span<std::uint32_t> colors) {
    std::size_t stored = 0;
    std::size_t start = 0;
    while (start < text.size() && stored < colors.size()) {
        std::size_t end = text.find('\r', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        if (holds_something(line)) {
            colors[stored++] = read_color(line);
        }
        start = end + 1;  // past the CR (or the end)
        if (start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return stored;
}

}  // namespace morvel
