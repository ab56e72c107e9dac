#pragma once
// Opens a file for reading only when it is a regular file, without ever blocking: a named pipe
// with no writer, a terminal or a device such as /dev/zero would otherwise hang the reader in
// open() or feed it for ever. The file is opened non-blocking and its type checked on the open
// descriptor, so that nothing can swap it between the check and the read; reads stay
// non-blocking too, for the pseudo-files that look regular but wait for data.

#include <cstdio>

namespace morvel {

// Whether a named pipe (or an inherited pipe such as /dev/fd/N) is read like a file. Only a
// caller that may wait for the writer, such as a command-line tool given the pipe on purpose,
// accepts one; it then blocks in open() until a writer comes, as a plain open would.
enum class PipeAccess { refused, accepted };

enum class OpenFailure { none, cannot_open, not_a_regular_file };

struct OpenedFile {
    std::FILE* stream = nullptr;  // open in binary mode for reading; the caller closes it
    OpenFailure failure = OpenFailure::none;
    int system_error = 0;  // the errno of a failed open
};

OpenedFile open_regular_file(const char* path, PipeAccess pipes = PipeAccess::refused);

}  // namespace morvel
