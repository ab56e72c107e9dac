#pragma once
// Splits a stored path into the initial directory and file name of the Open and Save dialogs.

#include <cstddef>
#include <span>
#include <string_view>

namespace morvel {

// Room that the DOS rules need: drive (2) + directory (65) + terminator, and
// file name (8) + extension (4) + terminator.
inline constexpr std::size_t split_path_directory_size = 68;
inline constexpr std::size_t split_path_name_size = 13;

// Splits `path` by the DOS rules: leading blanks skipped, at most 80 characters considered,
// drive "X:" at the front, directory up to and including the last '\' or '/' (at most 65
// characters), extension from the last dot of the last component (at most 4, dot included),
// file name the rest of the last component (at most 8). A last component "." or ".." belongs to
// the directory. `directory` receives drive and directory, `name` file name and extension; each
// is always terminated and cut to fit its buffer.
void split_path(std::string_view path, std::span<char> directory, std::span<char> name);

}  // namespace morvel
