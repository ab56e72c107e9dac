/*
 * Builds the quoted text in one left-to-right pass. Bytes below 0x80 are judged one at a time by a
 * switch; a byte from 0x80 up goes to a UTF-8 decoder, whose answer is how many bytes to copy
 * unchanged. An answer of 0 escapes that single byte and the scan resumes at the next one, so a
 * broken sequence never swallows the text after it.
 */
#include "base/quoted_name.h"

#include <cstdint>

namespace morvel {
namespace {

void append_hex(std::string& text, uint8_t byte) {
    constexpr const char digits[] = "0123456789abcdef";
    text += "\\x";
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
}

// Length of the well-formed UTF-8 sequence starting at `i` that encodes a printable character
// (not a C1 control), or 0.
std::size_t printable_utf8_length(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    std::size_t length = 0;
    uint32_t code = 0;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and leads above 0xF4 only codes past
    // U+10FFFF, so none of them is accepted.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // Must precede the loop, which reads up to i + length - 1: a name ending in e2 82 needs three
    // bytes and has two.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20AC.
        code = code << 6 | (byte(i + k) & 0x3Fu);
    }
    // Indexed by length, to reject overlong forms: e0 80 af decodes to 0x2F, below the 0x800 that
    // three bytes require.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool well_formed =
        code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return well_formed && (code < 0x80 || code > 0x9F) ? length : 0;
}

}  // namespace

std::string quoted_name(std::string_view name) {
    std::string text = "\"";
    for (std::size_t i = 0; i < name.size();) {
        // Unsigned, since a signed char would make the comparison with 0x80 fail for every
        // non-ASCII byte.
        const auto byte = static_cast<uint8_t>(name[i]);
        if (byte >= 0x80) {
            const std::size_t length = printable_utf8_length(name, i);
            if (length == 0) {
                append_hex(text, byte);
                ++i;
            } else {
                text.append(name.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (byte) {
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    append_hex(text, byte);
                } else {
                    text += static_cast<char>(byte);
                }
        }
        ++i;
    }
    return text + "\"";
}

}  // namespace morvel
