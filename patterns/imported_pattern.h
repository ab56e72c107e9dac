#pragma once
// What the readers of the formats shared on the web (RLE, plaintext, Life 1.06 and 1.05) have in
// common. Each reads a whole file held in memory and hands its live cells to a sink, run by run,
// in the pattern's own coordinates; the loader reads every file twice through such a reader, once
// to check and measure it and once to place it, so that a file refused half way places nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "patterns/pattern_reader.h"
#include "patterns/pattern_texts.h"

namespace morvel {

// The plane's width and height in cells: no pattern may be wider or taller.
constexpr uint64_t plane_cells = uint64_t{1} << 32;

// `length` live cells from column `x` to the right, on a row given apart.
struct LiveRun {
    int64_t x;
    uint64_t length;
};

class ImportSink {
  public:
    virtual ~ImportSink() = default;
    // `length` live cells from (x, y) to the right, given on the file's line `line`. Coordinates
    // are those of the file: RLE and plaintext count from 0 at the top-left, Life 1.06 from any
    // origin. Returns false to stop the read; the sink has then filled in the error, its line
    // included.
    virtual bool live_run(int64_t x, int64_t y, uint64_t length, uint32_t line) = 0;
    // The same for `count` runs in a row, all on row `y` and given on the line `line`, as if
    // each in turn went to live_run; a reader with many runs hands them over so, for a sink that
    // takes them in one call.
    virtual bool live_runs(int64_t y, const LiveRun* runs, std::size_t count, uint32_t line) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!live_run(runs[i].x, y, runs[i].length, line)) {
                return false;
            }
        }
        return true;
    }
    // The reader will not read the text before `position` (a pointer into it) again. The RLE
    // reader tells it at the end of each row.
    virtual void passed(const char* position) { static_cast<void>(position); }
};

// Each reader returns false with `error` set (failure, line and detail) when the file is
// malformed, or when the sink stopped it. `text` is the whole file.
bool read_rle(std::string_view text, ImportedTexts& texts, ImportSink& sink,
              PatternReadError& error);
bool read_plaintext(std::string_view text, ImportedTexts& texts, ImportSink& sink,
                    PatternReadError& error);
bool read_life_106(std::string_view text, ImportedTexts& texts, ImportSink& sink,
                   PatternReadError& error);
bool read_life_105(std::string_view text, ImportedTexts& texts, ImportSink& sink,
                   PatternReadError& error);

enum class NumberScan { ok, missing, out_of_range };

// Reads an optionally signed decimal number that fits the 32-bit signed range from the start of
// `text` and moves `text` past its digits.
NumberScan scan_coordinate(std::string_view& text, int64_t& value);

// Fills in `error` for a file refused at `line` and returns false.
bool refuse(PatternReadError& error, PatternReadFailure failure, uint32_t line, std::string detail);

// Hands the live runs of one row of a picture (plaintext, Life 1.05) to the sink, the row's first
// column at `x`: each character of `live` is a live cell, "." a dead one, and blanks may end the
// row. Any other character refuses the file with "unexpected "c" " and `what_rows_hold`.
bool read_picture_row(std::string_view line, uint32_t number, int64_t x, int64_t y,
                      std::string_view live, std::string_view what_rows_hold, ImportSink& sink,
                      PatternReadError& error);

// What is wrong with a pattern that would not fit the plane, the same words whichever way and
// whatever says so: "the pattern would be wider than the plane (4294967296 cells)".
std::string larger_than_plane(bool taller);

// Takes a "#N" (name), "#C", "#c" or "#D" (comment) or "#O" (owner) line into `texts`, the
// text starting after the tag and its blanks. False for any other line.
bool take_text_line(std::string_view line, ImportedTexts& texts);

// A piece of a file quoted for a message, at most a few dozen characters of it.
std::string quoted_excerpt(std::string_view text);

}  // namespace morvel
