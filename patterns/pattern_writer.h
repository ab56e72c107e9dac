#pragma once
// Writes the plane's live cells and the pattern information as a ".lif" file, lines ending in
// CR LF:
//   #N description        (only when there is one)
//   #O owner date         the owner string and the time of the save
//   #C comment line       one per line of the comments, at least one
// then either a coordinate list "dx dy" relative to the bounding box's top-left corner, or "#P"
// and one row of "*" (live) and "." (dead) per row of the bounding box.

#include <cstddef>
#include <cstdio>

#include "base/replace_file.h"

namespace morvel {

enum class PatternForm : char { automatic = 0, relative = 'R', picture = 'P' };

// Longest comment text written on one "#C" line; longer comment lines go on several.
constexpr std::size_t max_comment_piece = 255;
// Widest picture row the reader takes as one line (511 characters with the newline); the
// automatic form writes wider patterns as coordinates so that they read back as they were.
constexpr std::size_t max_picture_width = 510;

// Writes the whole file to `stream`. The automatic form is a picture unless the bounding box's
// area exceeds eight cells per live cell, or it is wider than a picture row may be. Trims a
// trailing date from `file_owner` first. Returns false when a write failed.
bool write_pattern(std::FILE* stream, PatternForm form);

// Writes the plane to the file `path` in automatic form, replacing the file only once the new
// one is complete (see write_file_replacing: links are followed, and a target that is not a
// regular file or may not be written is refused). Shows nothing; the result says what failed.
ReplaceResult write_pattern_file(const char* path);

enum class SaveFormat { lif, rle };

// Saves as write_pattern_file does (or write_rle_file, for RLE) and retitles the main window
// "Morvel - name". On any failure the old file stays as it was, the message "Unable to save
// file" is shown, and false is returned.
bool save_pattern(const char* path, SaveFormat format = SaveFormat::lif);

// Removes a trailing ' Www Mmm dd hh:mm:ss yyyy' (recognised by its blanks and colons alone)
// from `text`, so that dates do not pile up when a file is loaded and saved again.
void trim_owner_date(char* text);

}  // namespace morvel
