#pragma once
// Undo and redo. Each step keeps the whole state from before one change (edit_state.h), so that
// undo puts the plane back exactly as it was, not an approximation rebuilt from the change.
//
// A change is one mouse stroke, Randomize, Clear, Open, Paste, or a change of the rule or the
// colours; and the generations computed in a row: a run from Go to Stop, single steps one after
// the other, a Benchmark run. Generations form a group that stays open until another change, an
// undo or redo, Go or the Benchmark closes it; the group is one step, recorded at its first
// generation.
//
// The history is bounded: at most max_steps steps and max_bytes bytes of kept states, undo and
// redo steps together. Past either bound the oldest undo steps go first. A new change drops the
// redo steps.

#include <cstddef>
#include <deque>
#include <optional>

#include "app/edit_state.h"

namespace morvel {

class EditHistory {
  public:
    static constexpr std::size_t default_max_steps = 1000;
    static constexpr std::size_t default_max_bytes = std::size_t{256} << 20;

    explicit EditHistory(std::size_t max_steps = default_max_steps,
                         std::size_t max_bytes = default_max_bytes)
        : max_steps_(max_steps), max_bytes_(max_bytes) {}

    // Records the state from before a change; drops the redo steps and closes the group of
    // generations.
    void record(EditState before);
    // Records `before` only when no group of generations is open, then opens one; returns whether
    // it recorded.
    bool record_generations(EditState before);
    bool generations_open() const { return generations_open_; }
    void close_generations() { generations_open_ = false; }

    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    // Takes the newest undo step, keeping `current` as the step that redoes it; the state to put
    // back, or nothing when there is no step.
    std::optional<EditState> undo(EditState current);
    std::optional<EditState> redo(EditState current);

    std::size_t undo_steps() const { return undo_.size(); }
    std::size_t redo_steps() const { return redo_.size(); }
    std::size_t memory_bytes() const { return bytes_; }
    void clear();

  private:
    std::optional<EditState> take_step(std::deque<EditState>& from, std::deque<EditState>& to,
                                       EditState current);
    void keep_within_bounds();

    std::size_t max_steps_;
    std::size_t max_bytes_;
    std::deque<EditState> undo_;  // oldest first
    std::deque<EditState> redo_;  // the next to redo last
    std::size_t bytes_ = 0;
    bool generations_open_ = false;
};

// What the program's commands call, with the state as it is now. Each brings the Edit menu's
// marks up to date.
void record_edit();
// Before computing a generation.
void record_generations();
// Grays Undo and Redo on the main window's menu when there is nothing to undo or redo.
void update_edit_menu();

}  // namespace morvel
