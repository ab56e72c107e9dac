#include "base/open_regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace morvel {
namespace {

bool is_pipe(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 && S_ISFIFO(status.st_mode);
}

}  // namespace

OpenedFile open_regular_file(const char* path, PipeAccess pipes) {
    OpenedFile opened;
    const bool wait_for_writer = pipes == PipeAccess::accepted && is_pipe(path);
    const int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | (wait_for_writer ? 0 : O_NONBLOCK);
    int descriptor = -1;
    do {
        descriptor = open(path, flags);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        opened.failure = OpenFailure::cannot_open;
        opened.system_error = errno;
        return opened;
    }
    struct stat status {};
    const bool readable_kind =
        fstat(descriptor, &status) == 0 &&
        (S_ISREG(status.st_mode) || (pipes == PipeAccess::accepted && S_ISFIFO(status.st_mode)));
    if (!readable_kind) {
        close(descriptor);
        opened.failure = OpenFailure::not_a_regular_file;
        return opened;
    }
    // The descriptor stays non-blocking: ordinary files ignore it, and the few pseudo-files that
    // look regular but wait for data (/proc/kmsg, tracing pipes) then fail instead of waiting.
    opened.stream = fdopen(descriptor, "rb");
    if (opened.stream == nullptr) {
        opened.failure = OpenFailure::cannot_open;
        opened.system_error = errno;
        close(descriptor);
    }
    return opened;
}

}  // namespace morvel
