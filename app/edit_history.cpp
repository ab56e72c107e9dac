/*
 * Keeps two stacks of whole states, undo_ and redo_, and moves one state across for each undo or
 * redo. The caller hands in the current state and gets back the one to restore; nothing here
 * touches the plane. Each path that adds a step updates bytes_ along with the deques and then
 * trims. The free functions at the end tie the global history to the live state and the Edit menu.
 */
#include "app/edit_history.h"

#include <utility>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "display/display_state.h"
#include "platform/win_user.h"

namespace morvel {

void EditHistory::record(EditState before) {
    generations_open_ = false;
    for (const EditState& dropped : redo_) {
        bytes_ -= dropped.memory_bytes();
    }
    redo_.clear();
    // Counted before the move, which may leave `before` without its contents and so give a smaller
    // size.
    bytes_ += before.memory_bytes();
    undo_.push_back(std::move(before));
    keep_within_bounds();
}

bool EditHistory::record_generations(EditState before) {
    if (generations_open_) {
        return false;
    }
    record(std::move(before));
    // Set after record, which clears the flag; in the other order each generation would become its
    // own step.
    generations_open_ = true;
    return true;
}

std::optional<EditState> EditHistory::undo(EditState current) {
    return take_step(undo_, redo_, std::move(current));
}

std::optional<EditState> EditHistory::redo(EditState current) {
    return take_step(redo_, undo_, std::move(current));
}

// The newest step of `from` is the state to put back; `current` goes to `to`, to come back to.
std::optional<EditState> EditHistory::take_step(std::deque<EditState>& from,
                                                std::deque<EditState>& to, EditState current) {
    generations_open_ = false;
    if (from.empty()) {
        return std::nullopt;
    }
    // The step leaves its deque before the trimming below, so the bounds can't discard the state
    // about to be returned.
    EditState taken = std::move(from.back());
    from.pop_back();
    bytes_ -= taken.memory_bytes();
    bytes_ += current.memory_bytes();
    to.push_back(std::move(current));
    keep_within_bounds();
    return taken;
}

void EditHistory::clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    generations_open_ = false;
}

// The oldest undo step goes first; with none left, the redo step farthest from now.
void EditHistory::keep_within_bounds() {
    // With the default bounds, recording a 1001st step drops the oldest one. A single state larger
    // than max_bytes_ is dropped too, which leaves no step at all.
    while (bytes_ > max_bytes_ || undo_.size() + redo_.size() > max_steps_) {
        std::deque<EditState>& side = undo_.empty() ? redo_ : undo_;
        if (side.empty()) {
            return;
        }
        bytes_ -= side.front().memory_bytes();
        side.pop_front();
    }
}

void record_edit() {
    edit_history.record(capture_edit_state());
    update_edit_menu();
}

void record_generations() {
    // Asked before capturing, so that later generations of a run don't copy the whole plane just
    // to have it refused.
    if (edit_history.generations_open()) {
        return;
    }
    edit_history.record_generations(capture_edit_state());
    update_edit_menu();
}

void update_edit_menu() {
    const HMENU menu = main_hwnd ? GetMenu(main_hwnd) : HMENU{};
    if (!menu) {
        return;
    }
    EnableMenuItem(menu, command::undo,
                   MF_BYCOMMAND | (edit_history.can_undo() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, command::redo,
                   MF_BYCOMMAND | (edit_history.can_redo() ? MF_ENABLED : MF_GRAYED));
}

}  // namespace morvel
