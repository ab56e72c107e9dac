/*
 * Loads a pattern from a path or from text in memory into the plane at the given offsets.
 * load_pattern reads the file whole and passes it to load_pattern_text, which tells the format and
 * sends Morvel's own files to read_pattern_stream through a memory stream. The other formats go
 * through import, which runs the same reader twice, first into a MeasuringSink and then into a
 * PlacingSink, and takes over the texts and the rule when both passes have succeeded. Both sinks
 * write their failures into the caller's PatternLoad.
 */
#include "patterns/load_pattern.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include "base/open_regular_file.h"
#include "engine/life_plane.h"
#include "patterns/imported_pattern.h"
#include "patterns/pattern_info.h"

namespace morvel {
namespace {

// The first pass: counts the cells against the limit and finds the top-left live cell.
class MeasuringSink final : public ImportSink {
  public:
    MeasuringSink(uint64_t max_cells, PatternReadError& error)
        : max_cells_(max_cells), error_(error) {}

    bool live_run(int64_t x, int64_t y, uint64_t length) override {
        // cells_ stays at or below max_cells_, so the subtraction cannot wrap, while cells_ +
        // length could for a huge run. With a limit of 65536 and 65000 cells counted, a run of 536
        // passes and one of 537 stops the read.
        if (length > max_cells_ - cells_) {
            error_.failure = PatternReadFailure::too_many_cells;
            error_.limit = max_cells_;
            return false;
        }
        cells_ += length;
        min_x_ = x < min_x_ ? x : min_x_;
        min_y_ = y < min_y_ ? y : min_y_;
        return true;
    }

    // Without cells the minimum still holds its huge starting value, so 0 is given instead.
    int64_t min_x() const { return cells_ == 0 ? 0 : min_x_; }
    int64_t min_y() const { return cells_ == 0 ? 0 : min_y_; }

  private:
    uint64_t max_cells_;
    PatternReadError& error_;
    uint64_t cells_ = 0;
    int64_t min_x_ = std::numeric_limits<int64_t>::max();
    int64_t min_y_ = std::numeric_limits<int64_t>::max();
};

// The second pass: makes the cells live, the file's corner (origin_x, origin_y) at the offsets.
class PlacingSink final : public ImportSink {
  public:
    PlacingSink(uint32_t x_offset, uint32_t y_offset, int64_t origin_x, int64_t origin_y,
                PatternReadError& error)
        : x_offset_(x_offset),
          y_offset_(y_offset),
          origin_x_(origin_x),
          origin_y_(origin_y),
          error_(error) {}

    bool live_run(int64_t x, int64_t y, uint64_t length) override {
        const uint32_t row = y_offset_ + static_cast<uint32_t>(y - origin_y_);
        // The 32-bit sum wraps round the plane's edge: offset 4294967000 plus column 300 gives 4.
        const uint32_t first = x_offset_ + static_cast<uint32_t>(x - origin_x_);
        for (uint64_t i = 0; i < length; ++i) {
            if (set_cell(first + static_cast<uint32_t>(i), row) != 0) {
                error_.failure = PatternReadFailure::out_of_memory;
                return false;
            }
        }
        return true;
    }

  private:
    uint32_t x_offset_;
    uint32_t y_offset_;
    int64_t origin_x_;
    int64_t origin_y_;
    PatternReadError& error_;
};

using FormatReader = bool (*)(std::string_view, ImportedTexts&, ImportSink&, PatternReadError&);

FormatReader reader_of(PatternFormat format) {
    switch (format) {
        case PatternFormat::rle:
            return read_rle;
        case PatternFormat::plaintext:
            return read_plaintext;
        case PatternFormat::life_106:
            return read_life_106;
        case PatternFormat::lif:
            break;
    }
    // Morvel's own format has no reader here: load_pattern_text sends it to read_lif, so import
    // does not get to call the null pointer.
    return nullptr;
}

void take_texts(const ImportedTexts& texts) {
    assign_bounded(file_description, file_description_size, texts.description.data(),
                   texts.description.size());
    assign_bounded(file_comments, file_comments_size, texts.comments.data(), texts.comments.size());
    // A file without an owner keeps the previous file_owner, whereas the description and comments
    // are replaced even by empty text.
    if (texts.owner) {
        assign_bounded(file_owner, file_owner_size, texts.owner->data(), texts.owner->size());
    }
}

bool import(std::string_view content, PatternFormat format, uint32_t x_offset, uint32_t y_offset,
            PatternLoad& result, const PatternReadLimits& limits) {
    const FormatReader read = reader_of(format);
    ImportedTexts texts;
    MeasuringSink measure(limits.max_imported_cells, result.error);
    if (!read(content, texts, measure, result.error)) {
        return false;
    }
    // RLE and plaintext place the corner of their picture, Life 1.06 that of its cells.
    const bool from_cells = format == PatternFormat::life_106;
    // Life 1.06 cells whose smallest column and row are -1 thus begin exactly at the offsets,
    // while an RLE picture with an empty first row keeps that row as a gap.
    PlacingSink place(x_offset, y_offset, from_cells ? measure.min_x() : 0,
                      from_cells ? measure.min_y() : 0, result.error);
    ImportedTexts unused;
    if (!read(content, unused, place, result.error)) {
        return false;
    }
    // Done after both passes, so a refused file leaves the texts and the rule as they were.
    take_texts(texts);
    if (texts.rule) {
        apply_life_rule(*texts.rule);
        result.rule = texts.rule;
    }
    return true;
}

bool read_lif(std::string_view content, const char* path, uint32_t x_offset, uint32_t y_offset,
              PatternLoad& result, const PatternReadLimits& limits) {
    // fmemopen wants a buffer it may point into; an empty file still needs one byte of it.
    std::string buffer(content);
    std::FILE* stream = fmemopen(buffer.data(), content.size(), "rb");
    if (stream == nullptr) {
        result.error.failure = PatternReadFailure::out_of_memory;
        result.error.path = path;
        return false;
    }
    const bool read = read_pattern_stream(stream, path, x_offset, y_offset, &result.error, limits);
    std::fclose(stream);
    return read;
}

}  // namespace

bool load_pattern_text(std::string_view content, const char* path, uint32_t x_offset,
                       uint32_t y_offset, PatternLoad& result, const PatternReadLimits& limits) {
    // A reused result must not carry over the rule or error of an earlier load.
    result = PatternLoad();
    result.format = detect_pattern_format(content);
    if (result.format == PatternFormat::lif) {
        return read_lif(content, path, x_offset, y_offset, result, limits);
    }
    if (import(content, result.format, x_offset, y_offset, result, limits)) {
        return true;
    }
    // Set here even for a call from load_pattern, because the reset above cleared what that had
    // stored.
    result.error.path = path;
    return false;
}

bool load_pattern(const char* path, uint32_t x_offset, uint32_t y_offset, PatternLoad& result,
                  const PatternReadLimits& limits) {
    result = PatternLoad();
    PatternReadError& error = result.error;
    error.path = path;
    const OpenedFile opened = open_regular_file(path, limits.top_level_pipe);
    if (opened.failure == OpenFailure::not_a_regular_file) {
        error.failure = PatternReadFailure::not_a_regular_file;
        return false;
    }
    if (opened.stream == nullptr) {
        error.failure = PatternReadFailure::cannot_open;
        error.system_error = opened.system_error;
        return false;
    }
    std::string content;
    char chunk[65536];
    std::size_t got = 0;
    // fread gives 0 at the end and on an error alike; ferror tells them apart after the loop.
    while ((got = std::fread(chunk, 1, sizeof chunk, opened.stream)) > 0) {
        content.append(chunk, got);
        // Checked after each chunk, so at most 65536 bytes beyond the limit are held; a file of
        // exactly the limit passes.
        if (content.size() > limits.max_input_bytes) {
            std::fclose(opened.stream);
            error.failure = PatternReadFailure::too_much_input;
            error.limit = limits.max_input_bytes;
            return false;
        }
    }
    const bool failed = std::ferror(opened.stream) != 0;
    // Saved before fclose, which may change errno.
    const int system_error = errno;
    std::fclose(opened.stream);
    if (failed) {
        error.failure = PatternReadFailure::read_error;
        error.system_error = system_error;
        return false;
    }
    return load_pattern_text(content, path, x_offset, y_offset, result, limits);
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
