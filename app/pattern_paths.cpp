/*
 * Cuts a pattern path into folder and name, and trims the folder, in fixed buffers that are always
 * left terminated.
 */
#include "app/pattern_paths.h"

#include <algorithm>
#include <cstring>

#include "app/app_state.h"

namespace morvel {

namespace {

void copy_whole(std::string_view text, std::span<char, pattern_path_size> out) {
    const std::size_t length = std::min(text.size(), out.size() - 1);
    std::copy_n(text.data(), length, out.data());
    out[length] = '\0';
}

}  // namespace

// "/p/a.lif" gives "/p/" and "a.lif". The path must not lie in the directory buffer, which is
// written before the name is read.
void split_pattern_path(std::string_view path, std::span<char, pattern_path_size> directory,
                        std::span<char, pattern_path_size> name) {
    const std::size_t separator = path.rfind('/');
    const std::size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
    copy_whole(path.substr(0, name_start), directory);
    copy_whole(path.substr(name_start), name);
}

void drop_trailing_separator(std::span<char, pattern_path_size> directory) {
    const std::size_t length = strnlen(directory.data(), directory.size());
    // A length of 1 is the root "/" and stays; an empty folder has no last character to look at.
    if (length > 1 && directory[length - 1] == '/') {
        directory[length - 1] = '\0';
    }
}

}  // namespace morvel
