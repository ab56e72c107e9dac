#pragma once
// Reads a ".lif" text the way a text-mode stream with a 512-byte line buffer does: at most 511
// characters per read, the newline included, so a longer line comes out as several pieces.
// CR LF, LF and a CR alone (old Mac line ends) each end a line and reach the caller as a single
// '\n'. It also counts what a person counts: the real line a piece belongs to, and the bytes read.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvel {

class PatternLineReader {
  public:
    static constexpr std::size_t max_piece = 511;

    explicit PatternLineReader(std::string_view text) : rest_(text) {}

    // Reads the next piece. Returns false at the end of the text.
    bool next();
    // The piece just read: `length()` bytes, possibly with NUL bytes inside, terminated by a NUL.
    const char* text() const { return buffer_; }
    std::size_t length() const { return length_; }
    // The 1-based line of the text that the piece just read belongs to; the pieces of a long
    // line share its number.
    uint32_t line_number() const { return line_number_; }
    // Bytes taken from the text so far, line ends included as they are in the file.
    uint64_t bytes_read() const { return bytes_read_; }

  private:
    std::string_view rest_;
    char buffer_[max_piece + 1] = {};
    std::size_t length_ = 0;
    uint32_t line_number_ = 0;
    uint32_t next_line_number_ = 1;
    uint64_t bytes_read_ = 0;
};

}  // namespace morvel
