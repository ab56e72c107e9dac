#include "patterns/load_pattern.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "engine/box_index.h"
#include "engine/life_plane.h"
#include "patterns/cell_placer.h"
#include "patterns/file_text.h"
#include "patterns/imported_pattern.h"
#include "patterns/patterns_state.h"
#include "patterns/text_release.h"

namespace morvel {
namespace {

// The check: counts the cells against the limit and finds the live cells' bounding box, which
// must fit the plane.
class MeasuringSink final : public ImportSink {
  public:
    MeasuringSink(uint64_t max_cells, PatternReadError& error)
        : max_cells_(max_cells), error_(error) {}

    bool live_run(int64_t x, int64_t y, uint64_t length, uint32_t line) override {
        rows_in_order_ = false;  // cells in any order: no estimate of the boxes
        return take(x, y, length, line);
    }

    bool live_runs(int64_t y, const LiveRun* runs, std::size_t count, uint32_t line) override {
        // The counts and the bounds only grow: when the row's runs end within the limits, each
        // of them did. Else they are taken one by one, to find the one that is refused.
        uint64_t cells = 0;
        int64_t first = std::numeric_limits<int64_t>::max();
        int64_t last = std::numeric_limits<int64_t>::min();
        for (std::size_t i = 0; i < count; ++i) {
            cells += runs[i].length;
            first = std::min(first, runs[i].x);
            last = std::max(last, runs[i].x + static_cast<int64_t>(runs[i].length) - 1);
        }
        const int64_t min_x = std::min(min_x_, first);
        const int64_t max_x = std::max(max_x_, last);
        const int64_t min_y = std::min(min_y_, y);
        const int64_t max_y = std::max(max_y_, y);
        count_box_rows(y, runs, count);
        if (count != 0 && cells <= max_cells_ - cells_ &&
            static_cast<uint64_t>(max_x - min_x) < plane_cells &&
            static_cast<uint64_t>(max_y - min_y) < plane_cells) {
            cells_ += cells;
            min_x_ = min_x;
            max_x_ = max_x;
            min_y_ = min_y;
            max_y_ = max_y;
            return true;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!take(runs[i].x, y, runs[i].length, line)) {
                return false;
            }
        }
        return true;
    }

    uint64_t cells() const { return cells_; }
    // About how many boxes the cells fill, for the box index's room: the rows of boxes the
    // runs touch, a box with its cells on all eight rows, where the file gives its runs row by
    // row. Placed at any offset the boxes are at least half as many: a box holds at most 16
    // such rows of boxes, 8 rows of two boxes' columns. 0 for cells in any order.
    uint64_t boxes_estimate() const { return rows_in_order_ ? std::min(box_rows_ / 8, cells_) : 0; }
    // The cell in the middle of the bounding box, rounded towards its top-left.
    int64_t middle_x() const { return cells_ == 0 ? 0 : min_x_ + (max_x_ - min_x_) / 2; }
    int64_t middle_y() const { return cells_ == 0 ? 0 : min_y_ + (max_y_ - min_y_) / 2; }

  private:
    // The boxes' columns from the first run's on, not counting the box the row's last run
    // ended in again.
    void count_box_rows(int64_t y, const LiveRun* runs, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const int64_t first = runs[i].x >> 3;
            const int64_t last = (runs[i].x + static_cast<int64_t>(runs[i].length) - 1) >> 3;
            const bool shared = y == last_row_ && first == last_box_column_;
            box_rows_ += static_cast<uint64_t>(last - first + 1) - (shared ? 1 : 0);
            last_row_ = y;
            last_box_column_ = last;
        }
    }

    bool take(int64_t x, int64_t y, uint64_t length, uint32_t line) {
        if (length > max_cells_ - cells_) {
            error_.failure = PatternReadFailure::too_many_cells;
            error_.limit = max_cells_;
            error_.line = line;
            return false;
        }
        cells_ += length;
        const int64_t last = x + static_cast<int64_t>(length) - 1;
        min_x_ = x < min_x_ ? x : min_x_;
        max_x_ = last > max_x_ ? last : max_x_;
        min_y_ = y < min_y_ ? y : min_y_;
        max_y_ = y > max_y_ ? y : max_y_;
        const bool wide = static_cast<uint64_t>(max_x_ - min_x_) >= plane_cells;
        if (wide || static_cast<uint64_t>(max_y_ - min_y_) >= plane_cells) {
            error_.failure = PatternReadFailure::malformed;
            error_.detail = larger_than_plane(!wide);
            error_.line = line;
            return false;
        }
        return true;
    }

    uint64_t max_cells_;
    PatternReadError& error_;
    uint64_t cells_ = 0;
    int64_t min_x_ = std::numeric_limits<int64_t>::max();
    int64_t min_y_ = std::numeric_limits<int64_t>::max();
    int64_t max_x_ = std::numeric_limits<int64_t>::min();
    int64_t max_y_ = std::numeric_limits<int64_t>::min();
    bool rows_in_order_ = true;
    uint64_t box_rows_ = 0;
    int64_t last_row_ = std::numeric_limits<int64_t>::min();
    int64_t last_box_column_ = 0;
};

// The placing: makes the cells live, the file's cell (middle_x, middle_y) on the offsets, a box
// at a time, exactly as set_cell on each cell would (cell_placer.h).
class PlacingSink final : public ImportSink {
  public:
    PlacingSink(uint32_t x_offset, uint32_t y_offset, int64_t middle_x, int64_t middle_y,
                PatternReadError& error, TextRelease* release)
        : x_offset_(x_offset),
          y_offset_(y_offset),
          middle_x_(middle_x),
          middle_y_(middle_y),
          error_(error),
          release_(release) {}

    bool live_run(int64_t x, int64_t y, uint64_t length, uint32_t line) override {
        const uint32_t row = y_offset_ + static_cast<uint32_t>(y - middle_y_);
        const uint32_t first = x_offset_ + static_cast<uint32_t>(x - middle_x_);
        return placer_.place_run(first, row, length, line) || no_box();
    }

    bool live_runs(int64_t y, const LiveRun* runs, std::size_t count, uint32_t line) override {
        const uint32_t row = y_offset_ + static_cast<uint32_t>(y - middle_y_);
        const uint32_t x_shift = x_offset_ - static_cast<uint32_t>(middle_x_);
        return placer_.place_runs(row, x_shift, runs, count, line) || no_box();
    }

    void passed(const char* position) override {
        if (release_ != nullptr) {
            release_->passed(position);
        }
    }

    // Places the cells still gathered; after the last run.
    bool finish() { return placer_.finish() || no_box(); }

  private:
    bool no_box() {
        error_.failure = PatternReadFailure::out_of_memory;
        error_.line = placer_.failure_line();
        return false;
    }

    uint32_t x_offset_;
    uint32_t y_offset_;
    int64_t middle_x_;
    int64_t middle_y_;
    PatternReadError& error_;
    TextRelease* release_;  // null: the text is kept
    CellPlacer placer_;
};

// Below this many boxes the index is a heap block that grows cheaply.
constexpr uint64_t least_boxes_reserved = 65536;

using FormatReader = bool (*)(std::string_view, ImportedTexts&, ImportSink&, PatternReadError&);

FormatReader reader_of(PatternFormat format) {
    switch (format) {
        case PatternFormat::rle:
            return read_rle;
        case PatternFormat::plaintext:
            return read_plaintext;
        case PatternFormat::life_106:
            return read_life_106;
        case PatternFormat::life_105:
            return read_life_105;
        case PatternFormat::lif:
            break;
    }
    return nullptr;
}

bool check(CheckedPattern& pattern, PatternReadError& error, const PatternReadLimits& limits) {
    pattern.format = detect_pattern_format(pattern.content);
    if (pattern.format == PatternFormat::lif) {
        return check_lif(pattern.content, pattern.path, limits, pattern.lif, error);
    }
    MeasuringSink measure(limits.max_imported_cells, error);
    if (!reader_of(pattern.format)(pattern.content, pattern.texts, measure, error)) {
        error.path = pattern.path;
        return false;
    }
    pattern.cells = measure.cells();
    pattern.boxes_estimate = measure.boxes_estimate();
    pattern.middle_x = measure.middle_x();
    pattern.middle_y = measure.middle_y();
    return true;
}

bool no_memory(const std::string& path, PatternReadError& error) {
    error = PatternReadError();
    error.failure = PatternReadFailure::no_memory_to_read;
    error.path = path;
    return false;
}

}  // namespace

bool read_pattern_file(const char* path, CheckedPattern& pattern, PatternReadError& error,
                       const PatternReadLimits& limits) {
    pattern = CheckedPattern();
    error = PatternReadError();
    try {
        pattern.path = path;
        return read_file_text(path, limits.top_level_pipe, limits.max_input_bytes,
                              LongFile::refused, pattern.content, error) &&
               check(pattern, error, limits);
    } catch (const std::bad_alloc&) {
        pattern = CheckedPattern();
        return no_memory(path, error);
    }
}

bool check_pattern_text(std::string content, const char* path, CheckedPattern& pattern,
                        PatternReadError& error, const PatternReadLimits& limits) {
    pattern = CheckedPattern();
    error = PatternReadError();
    try {
        pattern.path = path;
        pattern.content = std::move(content);
        return check(pattern, error, limits);
    } catch (const std::bad_alloc&) {
        pattern = CheckedPattern();
        return no_memory(path, error);
    }
}

namespace {

// place_pattern; with `release`, the text goes back to the system as it is read.
bool place(const CheckedPattern& pattern, uint32_t x_offset, uint32_t y_offset,
           PatternReadError& error, TextRelease* release) {
    error = PatternReadError();
    try {
        if (pattern.format == PatternFormat::lif) {
            if (!place_lif(pattern.content, pattern.path, pattern.lif, x_offset, y_offset, error,
                           release)) {
                return false;
            }
            take_texts(pattern.lif.texts);
            return true;
        }
        // A big pattern's boxes get their room in the index at once, instead of growing it
        // again and again as they come: each growth copies it and zeroes a new block, a third
        // of the 4096 x 4096 soup's load. Without the room (the memory cannot be had), the
        // index grows as boxes come.
        if (pattern.boxes_estimate >= least_boxes_reserved) {
            static_cast<void>(reserve_box_index(static_cast<uint32_t>(
                std::min<uint64_t>(box_count + pattern.boxes_estimate, UINT32_MAX))));
        }
        PlacingSink placing(x_offset, y_offset, pattern.middle_x, pattern.middle_y, error, release);
        ImportedTexts unused;
        const bool read = reader_of(pattern.format)(pattern.content, unused, placing, error);
        // The cells read before a refusal stay placed, as the cells before a box that cannot
        // be had do.
        if (!placing.finish() || !read) {
            error.path = pattern.path;
            return false;
        }
    } catch (const std::bad_alloc&) {
        return no_memory(pattern.path, error);
    }
    take_texts(pattern.texts);
    if (pattern.texts.rule) {
        apply_life_rule(*pattern.texts.rule);
    }
    return true;
}

}  // namespace

bool place_pattern(const CheckedPattern& pattern, uint32_t x_offset, uint32_t y_offset,
                   PatternReadError& error) {
    return place(pattern, x_offset, y_offset, error, nullptr);
}

bool place_pattern(CheckedPattern&& pattern, uint32_t x_offset, uint32_t y_offset,
                   PatternReadError& error) {
    TextRelease release(pattern.content);
    return place(pattern, x_offset, y_offset, error, &release);
}

std::optional<LifeRule> pattern_rule(const CheckedPattern& pattern) {
    return pattern.format == PatternFormat::lif ? std::nullopt : pattern.texts.rule;
}

namespace {

// The placing of load_pattern and load_pattern_text, whose pattern is not kept.
bool place_loaded(CheckedPattern&& pattern, uint32_t x_offset, uint32_t y_offset,
                  PatternLoad& result) {
    result.format = pattern.format;
    const std::optional<LifeRule> rule = pattern_rule(pattern);
    if (!place_pattern(std::move(pattern), x_offset, y_offset, result.error)) {
        return false;
    }
    result.rule = rule;
    return true;
}

}  // namespace

bool load_pattern(const char* path, uint32_t x_offset, uint32_t y_offset, PatternLoad& result,
                  const PatternReadLimits& limits) {
    result = PatternLoad();
    CheckedPattern pattern;
    if (!read_pattern_file(path, pattern, result.error, limits)) {
        result.format = pattern.format;
        return false;
    }
    return place_loaded(std::move(pattern), x_offset, y_offset, result);
}

bool load_pattern_text(std::string_view content, const char* path, uint32_t x_offset,
                       uint32_t y_offset, PatternLoad& result, const PatternReadLimits& limits) {
    result = PatternLoad();
    CheckedPattern pattern;
    if (!check_pattern_text(std::string(content), path, pattern, result.error, limits)) {
        result.format = pattern.format;
        return false;
    }
    return place_loaded(std::move(pattern), x_offset, y_offset, result);
}

// Reads the global file_description, so it must be called before another load replaces that. A
// description "Glider" and the rule B36/S23 give "Morvel - Glider [B36/S23]"; a file in Morvel's
// own format gets no brackets, as read_lif leaves the rule empty.
std::string loaded_pattern_title(const PatternLoad& load, std::string_view file_name) {
    std::string title = "Morvel - ";
    title += file_description[0] != '\0' ? std::string_view(file_description) : file_name;
    if (load.rule) {
        title += " [" + life_rule_notation(*load.rule) + "]";
    }
    return title;
}

}  // namespace morvel
