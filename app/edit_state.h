#pragma once
// Everything an undo puts back: the plane, the rule, the colours, the main window's title and
// the pattern's texts. Options are split off the rest, so that the Options dialog can keep the
// ones it opened with and record them with the plane as it is when the dialog closes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/display_state.h"
#include "engine/plane_state.h"
#include "platform/win_types.h"

namespace morvel {

// The rule and the colours that the Options and Color Blends dialogs change.
struct RuleAndColours {
    std::uint16_t birth_mask = 0;
    std::uint16_t survive_mask = 0;
    COLORREF cell_color = 0;
    COLORREF background_color = 0;
    std::int16_t color_advance = 0;
    std::int16_t cells_3d = 0;
    COLORREF blend_colors[max_blend_colors] = {};
    std::uint16_t blend_count = 0;
    std::uint16_t col_speed = 0;

    bool operator==(const RuleAndColours&) const = default;
};

struct EditState {
    PlaneState plane;
    RuleAndColours rule_and_colours;
    std::string title;
    std::string description;
    std::string owner;
    std::string comments;

    // What the state holds, on the heap and in itself, in bytes.
    std::size_t memory_bytes() const;
};

RuleAndColours capture_rule_and_colours();
// The state now; the title is the main window's (empty while there is none).
EditState capture_edit_state();
// Puts back everything but the title and the window's background brush, which belong to the
// main window: the rule tables are rebuilt when the rule differs.
void restore_edit_state(const EditState& state);
// The same without the plane.
void restore_rule_colours_and_texts(const EditState& state);

}  // namespace morvel
