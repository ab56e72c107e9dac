/*
 * Cuts a path into views of drive, folder, file name and extension, shortens each to its limit and
 * joins them in pairs into the caller's two buffers. The views point into the caller's text, and
 * only the joined strings are copies.
 */
#include "framework/split_path.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace morvel {
namespace {

constexpr std::size_t considered_length = 80;
constexpr std::size_t drive_limit = 2;
constexpr std::size_t directory_limit = 65;
constexpr std::size_t file_name_limit = 8;
constexpr std::size_t extension_limit = 4;

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

void copy_terminated(std::string_view text, std::span<char> out) {
    if (out.empty()) {
        return;
    }
    // One place is kept for the terminator, which is why an empty buffer has to return before this
    // subtraction.
    const std::size_t length = std::min(text.size(), out.size() - 1);
    std::copy_n(text.data(), length, out.data());
    out[length] = '\0';
}

}  // namespace

void split_path(std::string_view path, std::span<char> directory, std::span<char> name) {
    const auto first = path.find_first_not_of(' ');
    path = first == std::string_view::npos ? std::string_view{} : path.substr(first);
    path = path.substr(0, std::min(path.size(), considered_length));

    std::string_view drive;
    if (path.size() >= drive_limit && path[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(path[0]))) {
        drive = path.substr(0, drive_limit);
        path.remove_prefix(drive_limit);
    }

    // base() of the reverse iterator lies just past the separator found, so the folder keeps its
    // final separator. With no separator it equals begin(), and the folder is empty.
    const auto last_separator =
        std::find_if(path.rbegin(), path.rend(), is_separator).base() - path.begin();
    std::string_view folder = path.substr(0, static_cast<std::size_t>(last_separator));
    std::string_view last = path.substr(static_cast<std::size_t>(last_separator));
    if (last == "." || last == "..") {
        folder = path;
        last = {};
    }

    // For "C:\data\report.text" the last component is "report.text" and the extension ".text",
    // later cut to ".tex", so `name` receives "report.tex" and `directory` "C:\data\".
    const auto dot = last.rfind('.');
    std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : last.substr(dot);
    std::string_view file_name = last.substr(0, last.size() - extension.size());

    std::string joined_directory{drive};
    joined_directory += folder.substr(0, std::min(folder.size(), directory_limit));
    std::string joined_name{file_name.substr(0, std::min(file_name.size(), file_name_limit))};
    joined_name += extension.substr(0, std::min(extension.size(), extension_limit));

    copy_terminated(joined_directory, directory);
    copy_terminated(joined_name, name);
}

}  // namespace morvel
