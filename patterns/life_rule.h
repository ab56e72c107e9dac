#pragma once
// A Life-like rule as two masks of neighbour counts, and its notation in pattern files and
// titles: "B3/S23" (birth on 3, survival on 2 and 3), also written "b3/s23", "S23/B3" or in the
// older survival-first form "23/3".

#include <cstdint>
#include <string>
#include <string_view>

namespace morvel {

struct LifeRule {
    uint16_t birth_mask = 0;    // bit n: a dead cell with n live neighbours is born
    uint16_t survive_mask = 0;  // bit n: a live cell with n live neighbours survives

    bool operator==(const LifeRule&) const = default;
};

// Reads a two-state rule on the eight neighbours. False for anything else: other
// neighbourhoods ("B2/S34H"), more states ("23/3/3"), non-totalistic conditions ("B2-a/S12"),
// bounded planes ("B3/S23:T64,64") and plain mistakes.
bool parse_life_rule(std::string_view text, LifeRule& rule);

// "B" and the birth counts, "/S" and the survival counts, in increasing order: "B36/S23".
std::string life_rule_notation(const LifeRule& rule);

// The engine's rule now.
LifeRule current_life_rule();

// Makes `rule` the engine's rule as the Options dialog does: the masks are stored and the
// tables rebuilt only when the rule differs from the current one.
void apply_life_rule(const LifeRule& rule);

}  // namespace morvel
