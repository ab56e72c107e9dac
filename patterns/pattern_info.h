#pragma once
// Writing into the fixed buffers of the pattern information (patterns_state.h): as much as
// fits, always terminated.

#include <cstddef>

#include "patterns/patterns_state.h"

namespace morvel {

// Appends `length` characters of `text` to the zero-terminated `target` of `capacity` bytes,
// as many as fit; the rest is dropped. Returns false when something was dropped.
bool append_bounded(char* target, std::size_t capacity, const char* text, std::size_t length);
// Replaces `target` by `text`, truncated to the capacity.
bool assign_bounded(char* target, std::size_t capacity, const char* text, std::size_t length);

}  // namespace morvel
