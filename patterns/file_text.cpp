/*
 * Opens a file, finds its size where the system knows one, and reads it into the caller's string
 * through one buffer. A regular file known to be over the limit is refused before any byte is
 * read; for the rest, the count of bytes read decides. A failure is described in `error`, whose
 * path is set before anything can go wrong.
 */
#include "patterns/file_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace morvel {
namespace {

// Closes the stream on every way out of the read, also when growing the text throws. It must be
// given an open stream, as fclose does not accept null.
class FileCloser {
  public:
    explicit FileCloser(std::FILE* file) : file_(file) {}
    ~FileCloser() { std::fclose(file_); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

  private:
    std::FILE* file_;
};

bool too_long(uint64_t max_bytes, PatternReadError& error) {
    error.failure = PatternReadFailure::too_much_input;
    error.limit = max_bytes;
    return false;
}

}  // namespace

bool read_file_text(const char* path, PipeAccess pipes, uint64_t max_bytes, LongFile long_file,
                    std::string& text, PatternReadError& error) {
    error.path = path;
    const OpenedFile opened = open_regular_file(path, pipes);
    if (opened.failure == OpenFailure::not_a_regular_file) {
        error.failure = PatternReadFailure::not_a_regular_file;
        return false;
    }
    if (opened.stream == nullptr) {
        error.failure = PatternReadFailure::cannot_open;
        error.system_error = opened.system_error;
        return false;
    }
    FileCloser closer(opened.stream);
    struct stat status {};
    const bool sized = fstat(fileno(opened.stream), &status) == 0 && S_ISREG(status.st_mode);
    // Without a known size, 0 keeps the length check below from refusing anything.
    const uint64_t size = sized ? static_cast<uint64_t>(status.st_size) : 0;
    if (sized && size > max_bytes && long_file == LongFile::refused) {
        return too_long(max_bytes, error);
    }
    // At most max_bytes + 1 bytes: one more than may be read tells that the file is longer.
    const uint64_t most = max_bytes + 1;
    // A regular file is read into a buffer of its size (and one byte to see it end); a pipe's
    // buffer grows as it fills.
    std::size_t capacity = static_cast<std::size_t>(std::min(most, sized ? size + 1 : 65536));
    text.clear();
    text.resize(capacity);
    std::size_t used = 0;
    while (true) {
        // A full buffer doubles up to `most`: with a limit of 100000, a pipe gets 65536 bytes,
        // then 100001.
        if (used == text.size()) {
            if (text.size() >= most) {
                break;
            }
            capacity = static_cast<std::size_t>(std::min<uint64_t>(most, uint64_t{capacity} * 2));
            text.resize(capacity);
        }
        const std::size_t got =
            std::fread(text.data() + used, 1, text.size() - used, opened.stream);
        used += got;
        // A short read is not taken as the end; only a read of nothing is, and ferror then tells
        // an error from the end.
        if (got == 0) {
            break;
        }
    }
    text.resize(used);
    if (std::ferror(opened.stream) != 0) {
        error.failure = PatternReadFailure::read_error;
        error.system_error = errno;
        return false;
    }
    // Catches a pipe, or a file that grew after its size was taken. A cut file instead returns
    // true with the extra byte kept.
    if (used > max_bytes && long_file == LongFile::refused) {
        text.clear();
        text.shrink_to_fit();
        return too_long(max_bytes, error);
    }
    return true;
}

}  // namespace morvel
