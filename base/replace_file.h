#pragma once
// Writes a file so that a failure never destroys what was there before: the content goes to a
// temporary file beside the target, which replaces the target only after every write, the flush
// to disk and the close have succeeded. Serves the pattern writer and the profile files.

#include <cstdio>
#include <functional>
#include <string>

namespace morvel {

enum class ReplaceFailure {
    none,
    not_a_regular_file,       // the target is a directory, a pipe, a device or a socket
    may_not_write,            // opening the target for writing was refused (system_error says why)
    cannot_keep_owner,        // the new file could not be given the old file's owner and group
    cannot_follow_link,       // a loop of symbolic links, or a link too long to follow
    cannot_create_temporary,  // no file could be created beside the target
    write_failed,             // writing, flushing or closing the new content failed
    cannot_replace,           // the rename over the target failed
};

struct ReplaceResult {
    ReplaceFailure failure = ReplaceFailure::none;
    int system_error = 0;  // the errno of the failed call, 0 when there was none
    std::string target;    // the file that was (or would have been) written

    explicit operator bool() const { return failure == ReplaceFailure::none; }
};

// Writes `path` through `write_content`, which returns false when a write failed. On success
// the new file is in place; on failure the previous file, if any, is untouched and the temporary
// file is gone.
//
// A symbolic link is followed to the end of its chain: the links stay and the file they name is
// written (created when a link dangles). A target that exists must be a regular file that this
// process may open for writing; anything else (a directory, a pipe, a device, a read-only file,
// a file of another user) is refused, as opening it would be, even when the directory would let
// the rename through. A replaced file keeps its owner, group and permission bits; a new file gets
// 0666 less the umask. The temporary file's name is short enough beside a name of the longest
// length a file name may have. A write beyond the file size limit (ulimit -f) fails as a full
// disk does, with EFBIG, instead of ending the process with SIGXFSZ.
ReplaceResult write_file_replacing(const char* path,
                                   const std::function<bool(std::FILE*)>& write_content);

// The reason of a failure in a few words for a person, such as "is not a regular file" or
// "Permission denied"; meant to follow the file's name.
std::string describe_replace_failure(const ReplaceResult& result);

// For tests: called with the temporary file's path after it was closed, just before it replaces
// the target; returning false makes the write fail there. Null removes the hook. Returns the
// previous hook.
using BeforeReplaceHook = bool (*)(const char* temporary_path);
BeforeReplaceHook set_before_replace_hook(BeforeReplaceHook hook);

}  // namespace morvel
