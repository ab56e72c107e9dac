#pragma once
// The one way to open a pattern file in any format Morvel reads: its own ".lif" and the formats
// patterns are shared in, RLE, plaintext (".cells") and Life 1.06, told apart by the content.
//
// A ".lif" file is read exactly as read_pattern reads it. The other formats are placed as a
// relative ".lif" placement is: the pattern's top-left corner at the cell given (for RLE and
// plaintext the corner of the picture, for Life 1.06 that of the live cells). Their name and
// comments become the pattern information, and an RLE rule becomes the engine's rule as the
// Options dialog would set it. Such a file is checked whole before anything is placed: a file
// refused (malformed, a rule this program cannot run, too many cells) changes nothing.

#include <cstdint>
#include <optional>
#include <string_view>

#include "patterns/life_rule.h"
#include "patterns/pattern_format.h"
#include "patterns/pattern_reader.h"

namespace morvel {

struct PatternLoad {
    PatternFormat format = PatternFormat::lif;
    std::optional<LifeRule> rule;  // the rule the file set, when it gave one
    PatternReadError error;        // why the load failed
};

// Reads the file `path` (a regular file, or a pipe when `limits` accept one) and places its
// cells at (x_offset, y_offset). Returns false when it cannot be read or is refused; `result`
// says why (describe_read_error gives the message) and which format it was.
bool load_pattern(const char* path, uint32_t x_offset, uint32_t y_offset, PatternLoad& result,
                  const PatternReadLimits& limits = {});

// The same for a file already in memory: `content` is the whole file, `path` names it in
// messages and gives the directory of a ".lif" file's includes.
bool load_pattern_text(std::string_view content, const char* path, uint32_t x_offset,
                       uint32_t y_offset, PatternLoad& result,
                       const PatternReadLimits& limits = {});

// The window title after a load: "Morvel - " and the name (the description, else `file_name`),
// with the rule the file set in brackets: "Morvel - Glider [B36/S23]".
std::string loaded_pattern_title(const PatternLoad& load, std::string_view file_name);

}  // namespace morvel
