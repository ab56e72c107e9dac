#pragma once
// Splitting and trimming the pattern paths (pattern_dir, last_save_file in app_state.h) for the
// file dialogs.

#include <cstddef>
#include <span>
#include <string_view>

#include "app/app_state.h"

namespace morvel {

// Splits `path` at its last '/' into the folder (with that '/') and the name with its extension;
// a path without '/' is all name. Nothing is cut: each part goes whole into its buffer of
// pattern_path_size bytes.
void split_pattern_path(std::string_view path, std::span<char, pattern_path_size> directory,
                        std::span<char, pattern_path_size> name);

// The folder as a file dialog's initial directory: without its trailing '/', unless the folder is
// the root, which keeps it.
void drop_trailing_separator(std::span<char, pattern_path_size> directory);

}  // namespace morvel
