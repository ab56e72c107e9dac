/*
 * Converts between a mask of neighbour counts and its digits, bit n standing for digit n.
 */
#include "app/rule_text.h"

namespace morvel {

namespace {
constexpr int max_neighbours = 8;
}

std::string rule_mask_to_text(std::uint16_t mask) {
    std::string text;
    for (int count = 0; count <= max_neighbours; ++count) {
        if ((mask >> count) & 1u) {
            text += static_cast<char>('0' + count);
        }
    }
    return text;
}

std::uint16_t rule_text_to_mask(const char* text) {
    std::uint16_t mask = 0;
    // The text must not be null; "323" sets bits 3 and 2, giving mask 12, which is written back as
    // "23".
    for (; *text >= '0' && *text <= '9'; ++text) {
        mask |= static_cast<std::uint16_t>(1u << (*text - '0'));
    }
    return mask;
}

}  // namespace morvel
