#pragma once
// The one way to open a pattern in any format Morvel reads: its own ".lif" and the formats
// patterns are shared in, RLE, plaintext (".cells"), Life 1.06 and Life 1.05, told apart by the
// content. Opening is two steps: the text is read and checked whole (`read_pattern_file` for a
// file, `check_pattern_text` for a text at hand, such as the clipboard's), which changes
// nothing; then `place_pattern` puts the checked pattern on the plane. So a file refused for any
// reason (malformed, a rule this program cannot run, too many cells, an include that cannot be
// read, too little memory) leaves the plane, the pattern information and the rule as they were,
// and a caller that clears the plane first clears it only for a pattern that will be placed.
//
// A ".lif" file is placed exactly as read_pattern places it. The other formats are placed with
// the middle of their live cells on the cell given; their name and comments become the pattern
// information, and a rule they give becomes the engine's rule as the Options dialog would set it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "patterns/life_rule.h"
#include "patterns/pattern_format.h"
#include "patterns/pattern_reader.h"

namespace morvel {

// A pattern read and checked, not yet placed.
struct CheckedPattern {
    std::string path;     // names it in messages; a ".lif" file's includes start from its folder
    std::string content;  // the whole text: the one copy of it held
    PatternFormat format = PatternFormat::lif;
    CheckedLif lif;        // a ".lif" file's texts and included files
    ImportedTexts texts;   // the other formats' texts and rule
    int64_t middle_x = 0;  // the other formats: the cell placed on the target, in the file's own
    int64_t middle_y = 0;  // coordinates
    uint64_t cells = 0;    // the other formats: the live cells given
    uint64_t boxes_estimate = 0;  // the other formats: about how many boxes they fill
};

// Reads the file `path` (a regular file, or a pipe when `limits` accept one) and checks it.
// False when it cannot be read or is refused; `error` says why (describe_read_error).
bool read_pattern_file(const char* path, CheckedPattern& pattern, PatternReadError& error,
                       const PatternReadLimits& limits = {});

// Checks `content`, the whole text of a pattern; `path` names it as above.
bool check_pattern_text(std::string content, const char* path, CheckedPattern& pattern,
                        PatternReadError& error, const PatternReadLimits& limits = {});

// Places a checked pattern at (x_offset, y_offset) and takes its texts and its rule. Fails only
// when the plane cannot have a box (set_cell has then told the user; the cells placed until then
// stay) or the memory to place it runs out (`error` says so).
bool place_pattern(const CheckedPattern& pattern, uint32_t x_offset, uint32_t y_offset,
                   PatternReadError& error);

// The same, giving the pattern's text back to the system as it is read, so that a big file is
// not held whole beside the boxes it becomes (text_release.h). The pattern is of no use after.
bool place_pattern(CheckedPattern&& pattern, uint32_t x_offset, uint32_t y_offset,
                   PatternReadError& error);

// The rule the pattern sets when it is placed, if it gives one.
std::optional<LifeRule> pattern_rule(const CheckedPattern& pattern);

struct PatternLoad {
    PatternFormat format = PatternFormat::lif;
    std::optional<LifeRule> rule;  // the rule the file set, when it gave one
    PatternReadError error;        // why the load failed
};

// Reads, checks and places the file `path` in one step, as the runner does.
bool load_pattern(const char* path, uint32_t x_offset, uint32_t y_offset, PatternLoad& result,
                  const PatternReadLimits& limits = {});

// The same for a text already in memory.
bool load_pattern_text(std::string_view content, const char* path, uint32_t x_offset,
                       uint32_t y_offset, PatternLoad& result,
                       const PatternReadLimits& limits = {});

// The window title after a load: "Morvel - " and the name (the description, else `file_name`),
// with the rule the file set in brackets: "Morvel - Glider [B36/S23]".
std::string loaded_pattern_title(const PatternLoad& load, std::string_view file_name);

}  // namespace morvel
