#pragma once
// The rule's neighbour counts as the Options dialog shows them: one decimal digit per count.

#include <cstdint>
#include <string>

namespace morvel {

// The digits of the counts 0..8 whose bits are set, in ascending order, without separators;
// bits above 8 are not shown. An empty mask gives an empty text.
std::string rule_mask_to_text(std::uint16_t mask);

// Sets bit d for every digit d at the start of `text` and stops at the first other character.
// Order and repetition do not matter; the digit 9 sets bit 9, which no count reaches.
std::uint16_t rule_text_to_mask(const char* text);

}  // namespace morvel
