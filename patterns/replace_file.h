#pragma once
// Writes a file so that a failure never destroys what was there before: the content goes to a
// temporary file beside the target, which replaces the target only after every write, the flush
// to disk and the close have succeeded.

#include <cstdio>
#include <functional>

namespace morvel {

// Writes `path` through `write_content`, which returns false when a write failed. Returns true
// when the new file is in place; on false the previous file, if any, is untouched and the
// temporary file is gone. A symbolic link is followed: the link stays and the file it names is
// replaced. An existing file this process may not write is refused, as opening it would be. A
// new file gets the permissions of the previous one, or 0666 less the umask when there was none.
bool write_file_replacing(const char* path, const std::function<bool(std::FILE*)>& write_content);

// For tests: called with the temporary file's path after it was closed, just before it replaces
// the target; returning false makes the write fail there. Null removes the hook.
using BeforeReplaceHook = bool (*)(const char* temporary_path);
BeforeReplaceHook set_before_replace_hook(BeforeReplaceHook hook);

}  // namespace morvel
