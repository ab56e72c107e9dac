#pragma once
// The pattern layer's process state, each global with its start value, and the reset that puts
// it back there. The pattern information is the texts a pattern file carries besides its cells:
// the reader fills them, the writer saves them, the file dialogs edit them and the settings file
// keeps them. The clock of the save date (save_date.h) is the layer's other process state.

#include <cstddef>

namespace morvel {

constexpr std::size_t file_description_size = 256;  // 255 characters and the terminator
constexpr std::size_t file_owner_size = 256;
constexpr std::size_t file_comments_size = 1024;

// The texts a fresh installation starts with.
constexpr const char* default_file_owner = "id \"Name\"@machine";
constexpr const char* default_file_comments = "Enter your comments here";

// Descriptive name; several "#N" lines are joined with ",". Starts empty.
extern char file_description[file_description_size];
// Owner string; the last "#O" line wins. The writer appends the date of the save. Starts as
// default_file_owner.
extern char file_owner[file_owner_size];
// Comment lines joined with CR LF, the line separator of a multi-line edit control. Starts as
// default_file_comments.
extern char file_comments[file_comments_size];

// The pattern information texts at their start values and the save date taken from the system
// clock again. Tests call it before and after each test, so that no text of one reaches the
// next.
void reset_patterns_globals();

}  // namespace morvel
