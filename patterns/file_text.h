#pragma once
// Reads a pattern file whole into memory, holding one copy of its text and never more of it than
// a read may take.

#include <cstdint>
#include <string>

#include "base/open_regular_file.h"
#include "patterns/pattern_reader.h"

namespace morvel {

// What to do with a file longer than `max_bytes`: refuse it before reading it (the file a read
// starts from), or read `max_bytes` + 1 bytes of it, so that the caller finds the line where the
// limit is passed (an included file).
enum class LongFile { refused, cut };

// Reads the file `path` into `text`. False, with `error` filled in (failure, path, errno, limit),
// when it cannot be opened, is not a regular file (a pipe only when `pipes` accepts one), cannot
// be read, or is refused for its length. May throw std::bad_alloc.
bool read_file_text(const char* path, PipeAccess pipes, uint64_t max_bytes, LongFile long_file,
                    std::string& text, PatternReadError& error);

}  // namespace morvel
