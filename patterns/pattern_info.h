#pragma once
// The pattern information: the texts a pattern file carries besides its cells. The reader fills
// them, the writer saves them, the file dialogs edit them and the settings file keeps them.

#include <cstddef>

namespace morvel {

constexpr std::size_t file_description_size = 256;  // 255 characters and the terminator
constexpr std::size_t file_owner_size = 256;
constexpr std::size_t file_comments_size = 1024;

// Descriptive name; several "#N" lines are joined with ",".
extern char file_description[file_description_size];
// Owner string; the last "#O" line wins. The writer appends the date of the save.
extern char file_owner[file_owner_size];
// Comment lines joined with CR LF, the line separator of a multi-line edit control.
extern char file_comments[file_comments_size];

// The texts a fresh installation starts with (the description starts empty).
constexpr const char* default_file_owner = "id \"Name\"@machine";
constexpr const char* default_file_comments = "Enter your comments here";

// Appends `length` characters of `text` to the zero-terminated `target` of `capacity` bytes,
// as many as fit; the rest is dropped. Returns false when something was dropped.
bool append_bounded(char* target, std::size_t capacity, const char* text, std::size_t length);
// Replaces `target` by `text`, truncated to the capacity.
bool assign_bounded(char* target, std::size_t capacity, const char* text, std::size_t length);

}  // namespace morvel
