/*
 * Copies the editable state out of the program's globals into an EditState and writes it back.
 * Capturing gathers the plane, the rule and colours, the window title and the pattern's texts.
 * Restoring is split in two, so that Paste can put back the rule and texts alone and keep the
 * cells it has just placed. The title is captured here but left for the caller to set.
 */
#include "app/edit_state.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "display/display_state.h"
#include "engine/rule_tables.h"
#include "patterns/pattern_info.h"
#include "patterns/patterns_state.h"
#include "platform/win_user.h"

namespace morvel {
namespace {

std::string window_title(HWND window) {
    if (!window) {
        return {};
    }
    // One more than the title's length, for the terminating null; an empty title still gets a
    // buffer of one character.
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1);
    GetWindowText(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void assign_text(char* target, std::size_t capacity, const std::string& text) {
    assign_bounded(target, capacity, text.data(), text.size());
}

}  // namespace

// Strings count by capacity, not size, since the reserved space is what they occupy; the history
// weighs this sum against its byte limit.
std::size_t EditState::memory_bytes() const {
    return sizeof(EditState) + plane.memory_bytes() + title.capacity() + description.capacity() +
           owner.capacity() + comments.capacity();
}

RuleAndColours capture_rule_and_colours() {
    RuleAndColours kept;
    kept.birth_mask = birth_mask;
    kept.survive_mask = survive_mask;
    kept.cell_color = cell_color;
    kept.background_color = background_color;
    kept.color_advance = color_advance;
    kept.cells_3d = cells_3d;
    // The whole array is copied, slots past blend_count included, because comparing two
    // RuleAndColours compares every slot.
    std::copy(std::begin(blend_colors), std::end(blend_colors), std::begin(kept.blend_colors));
    kept.blend_count = blend_count;
    kept.col_speed = col_speed;
    return kept;
}

EditState capture_edit_state() {
    EditState state;
    state.plane = capture_plane_state();
    state.rule_and_colours = capture_rule_and_colours();
    state.title = window_title(main_hwnd);
    state.description = file_description;
    state.owner = file_owner;
    state.comments = file_comments;
    return state;
}

void restore_edit_state(const EditState& state) {
    restore_rule_colours_and_texts(state);
    restore_plane_state(state.plane);
}

void restore_rule_colours_and_texts(const EditState& state) {
    const RuleAndColours& kept = state.rule_and_colours;
    // The tables are built from the two masks, so both are assigned before the rebuild. An undo
    // that leaves the rule alone, such as that of a mouse stroke, skips this work.
    if (kept.birth_mask != birth_mask || kept.survive_mask != survive_mask) {
        birth_mask = kept.birth_mask;
        survive_mask = kept.survive_mask;
        build_rule_tables();
    }
    cell_color = kept.cell_color;
    background_color = kept.background_color;
    color_advance = kept.color_advance;
    cells_3d = kept.cells_3d;
    std::copy(std::begin(kept.blend_colors), std::end(kept.blend_colors), std::begin(blend_colors));
    blend_count = kept.blend_count;
    col_speed = kept.col_speed;
    assign_text(file_description, file_description_size, state.description);
    assign_text(file_owner, file_owner_size, state.owner);
    assign_text(file_comments, file_comments_size, state.comments);
}

}  // namespace morvel
