#include "patterns/pattern_line_reader.h"

#include <stdio.h>  // getc_unlocked (POSIX)

namespace morvel {

// The reader takes a file a character at a time and only one thread reads a pattern's stream, so
// the stream's lock, which std::getc takes per character, is left out.
bool PatternLineReader::next() {
    length_ = 0;
    line_number_ = next_line_number_;
    while (length_ < max_piece) {
        int c = getc_unlocked(stream_);
        if (c == EOF) {
            break;
        }
        ++bytes_read_;
        if (c == '\r') {
            const int following = getc_unlocked(stream_);
            if (following == '\n') {
                c = '\n';
                ++bytes_read_;
            } else if (following != EOF) {
                std::ungetc(following, stream_);
            }
        }
        buffer_[length_++] = static_cast<char>(c);
        if (c == '\n') {
            ++next_line_number_;
            break;
        }
    }
    buffer_[length_] = '\0';
    return length_ > 0;
}

bool PatternLineReader::failed() const {
    return std::ferror(stream_) != 0;
}

}  // namespace morvel
