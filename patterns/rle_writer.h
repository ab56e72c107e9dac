#pragma once
// Writes the plane's live cells as RLE, the format most Life programs read:
//   #N description        (only when there is one)
//   #O owner              (only when there is one)
//   #C comment line       one per line of the comments
//   x = width, y = height, rule = B3/S23
//   cells in runs of "b" (dead) and "o" (live), rows ended by "$", the pattern by "!",
//   in lines of at most 70 characters.
// The picture's top-left corner is that of the live cells' bounding box. Lines end in CR LF.

#include <cstddef>
#include <cstdio>

#include "base/replace_file.h"

namespace morvel {

constexpr std::size_t max_rle_line = 70;

// Writes the whole file to `stream` with the engine's current rule. Returns false when a write
// failed.
bool write_rle(std::FILE* stream);

// Writes the RLE file `path`, replacing it only once the new one is complete (as
// write_pattern_file does).
ReplaceResult write_rle_file(const char* path);

}  // namespace morvel
