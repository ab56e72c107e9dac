#pragma once
// Initialisation ("profile") files: sections in square brackets, then key=value lines.
//
// Sections and keys are matched without regard to case; the order of sections, keys and other
// lines is kept. A bare file name lives in the profile directory: $XDG_CONFIG_HOME/morvel/, by
// default ~/.config/morvel/ (platform::set_profile_directory moves it). Every write replaces the
// file atomically (a temporary file beside it, then a rename), so a crash never leaves a half-
// written file. A malformed file is read as far as it makes sense. A path that is not a regular
// file (a named pipe, a device, a directory) reads as no file, at once. Such a path is never
// replaced, and neither is a file that cannot be read whole (larger than 16 MiB, unreadable, or
// broken off by a read error): writes to it answer FALSE. These functions need no session.
// Values are single lines: a value is cut at its first carriage return or line feed. Whatever
// else is written reads back exactly: a value with blanks at either end, or one wrapped in
// double quotes, is stored in double quotes (reading drops one pair of surrounding quotes).

#include <filesystem>
#include <string>

#include "platform/win_types.h"

// Copies the value (at most size - 1 characters and a zero) or, when the file, section or key is
// missing, the default (null: empty). Leading and trailing blanks of a value are dropped. A null
// key lists the section's keys instead, each followed by a zero, the list ended by a second zero.
// Returns the number of characters copied, not counting the final zero.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            int size, LPCSTR file);
// The leading decimal number of the value, or the default.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file);
// Creates or replaces key=value, creating the file and the section when needed. A null value
// deletes the key (every copy of it in the section); a null key deletes the whole section (and
// any later section of the same name). FALSE when the file cannot be written (the old file then
// stays as it was), and for a name that would not read back as itself: a section name with "]",
// a key with "=" or starting with "[" or ";", an empty key, a line end in either, or blanks at
// either end.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

namespace platform {
// Where bare profile file names live. An empty path restores the default.
void set_profile_directory(const std::filesystem::path& directory);
std::filesystem::path profile_directory();
// The file that a profile file name stands for.
std::filesystem::path profile_path(const char* file);

// While a batch of a profile file lives, the calls on that file read it as it was when the
// batch began (it is read once, then) with the changes made since, and their changes reach the
// file once, when the batch ends: one read and one write however many calls it took, and the
// same content as the calls one by one would have left. Writes then answer TRUE for a change
// that was taken, FALSE as before for a name that is refused and for a file that is never
// rewritten; a failure of the one write at the end leaves the old file as it was. Batches of the
// same file may nest: the outermost one reads and writes. Changes made to the file by others
// while a batch lives are not seen, and are replaced when the batch writes.
class ProfileBatch {
  public:
    explicit ProfileBatch(const char* file);
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

  private:
    std::string path_;
};
}  // namespace platform
