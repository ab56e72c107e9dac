#pragma once
// Reads a pattern file the way a text-mode stream with a 512-byte line buffer does: at most 511
// characters per read, the newline included, so a longer line comes out as several pieces.
// CR LF and LF both end a line and reach the caller as a single '\n'; a CR elsewhere is kept.
// It also counts what a person counts: the real line a piece belongs to, and the bytes read.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace morvel {

class PatternLineReader {
  public:
    static constexpr std::size_t max_piece = 511;

    explicit PatternLineReader(std::FILE* stream) : stream_(stream) {}

    // Reads the next piece. Returns false at the end of the file or on a read error.
    bool next();
    // The piece just read: `length()` bytes, possibly with NUL bytes inside, terminated by a NUL.
    const char* text() const { return buffer_; }
    std::size_t length() const { return length_; }
    // The 1-based line of the file that the piece just read belongs to; the pieces of a long
    // line share its number.
    uint32_t line_number() const { return line_number_; }
    // Bytes taken from the stream so far, line ends included as they are in the file.
    uint64_t bytes_read() const { return bytes_read_; }
    // True when reading stopped because the stream failed rather than ended.
    bool failed() const;

  private:
    std::FILE* stream_;
    char buffer_[max_piece + 1] = {};
    std::size_t length_ = 0;
    uint32_t line_number_ = 0;
    uint32_t next_line_number_ = 1;
    uint64_t bytes_read_ = 0;
};

}  // namespace morvel
