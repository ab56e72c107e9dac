/*
 * Turns rule notation into two masks of neighbour counts and back, and moves such masks to and
 * from the engine's birth_mask and survive_mask. Parsing leaves the engine alone; a rule takes
 * effect when apply_life_rule stores it and rebuilds the tables.
 */
#include "patterns/life_rule.h"

#include <cstddef>

#include "engine/rule_tables.h"
#include "patterns/text_lines.h"

namespace morvel {
namespace {

// Neighbour counts 0..8 as a mask; false on any other character.
bool parse_counts(std::string_view digits, uint16_t& mask) {
    mask = 0;
    for (const char c : digits) {
        if (c < '0' || c > '8') {
            return false;
        }
        // Setting bits makes order and repeats irrelevant: "23", "32" and "233" each give 4 | 8 =
        // 12.
        mask = static_cast<uint16_t>(mask | (1u << (c - '0')));
    }
    return true;
}

bool is_letter(char c, char upper) {
    return c == upper || c == upper - 'A' + 'a';
}

}  // namespace

bool parse_life_rule(std::string_view text, LifeRule& rule) {
    text = trimmed(text);
    // Splitting at the first slash leaves a second one in the right part, where parse_counts
    // refuses it: "23/3/3" fails on "3/3".
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return false;
    }
    std::string_view first = text.substr(0, slash);
    std::string_view second = text.substr(slash + 1);
    LifeRule parsed;
    // An empty left side goes to the digits form, so "/2" is read as no survival and birth on 2.
    if (!first.empty() && (is_letter(first[0], 'B') || is_letter(first[0], 'S'))) {
        // Lettered: "B.../S..." or "S.../B...".
        const bool birth_first = is_letter(first[0], 'B');
        if (second.empty() || !is_letter(second[0], birth_first ? 'S' : 'B')) {
            return false;
        }
        std::string_view births = birth_first ? first : second;
        std::string_view survivals = birth_first ? second : first;
        births.remove_prefix(1);
        survivals.remove_prefix(1);
        if (!parse_counts(births, parsed.birth_mask) ||
            !parse_counts(survivals, parsed.survive_mask)) {
            return false;
        }
    } else if (!parse_counts(first, parsed.survive_mask) ||
               !parse_counts(second, parsed.birth_mask)) {
        return false;  // the survival-first form has digits only on both sides
    }
    // Stored last, so the caller's rule is untouched when the text is refused.
    rule = parsed;
    return true;
}

std::string life_rule_notation(const LifeRule& rule) {
    std::string text = "B";
    for (int count = 0; count <= 8; ++count) {
        if ((rule.birth_mask >> count) & 1u) {
            text += static_cast<char>('0' + count);
        }
    }
    text += "/S";
    for (int count = 0; count <= 8; ++count) {
        if ((rule.survive_mask >> count) & 1u) {
            text += static_cast<char>('0' + count);
        }
    }
    return text;
}

LifeRule current_life_rule() {
    return LifeRule{birth_mask, survive_mask};
}

void apply_life_rule(const LifeRule& rule) {
    // Returning early relies on the tables having been built for the current masks already.
    if (rule == current_life_rule()) {
        return;
    }
    birth_mask = rule.birth_mask;
    survive_mask = rule.survive_mask;
    build_rule_tables();
}

}  // namespace morvel
