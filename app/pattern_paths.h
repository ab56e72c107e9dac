#pragma once
// Where patterns were last opened from and saved to, and the Open dialog's "Clear Life Plane on
// Load" choice. The settings file keeps the two paths between runs.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace morvel {

// Room for any path the system allows, and its terminator: a pattern folder deeper than a few
// levels is ordinary here, and a path that did not fit could not be opened at all.
inline constexpr std::size_t pattern_path_size = 4096;

// The folder of the last pattern opened, with its trailing '/'; empty until the first Open.
extern char pattern_dir[pattern_path_size];
// The full path of the last pattern saved; empty until the first Save.
extern char last_save_file[pattern_path_size];
// 1 when Open clears the plane before it reads; off at every start.
extern std::int16_t clear_on_load;

// Splits `path` at its last '/' into the folder (with that '/') and the name with its extension;
// a path without '/' is all name. Nothing is cut: each part goes whole into its buffer of
// pattern_path_size bytes.
void split_pattern_path(std::string_view path, std::span<char, pattern_path_size> directory,
                        std::span<char, pattern_path_size> name);

// The folder as a file dialog's initial directory: without its trailing '/', unless the folder is
// the root, which keeps it.
void drop_trailing_separator(std::span<char, pattern_path_size> directory);

}  // namespace morvel
