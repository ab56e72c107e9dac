/*
 * Cuts a text into lines or pieces of lines, copying each into a fixed buffer with its line end
 * made a single newline.
 */
#include "patterns/pattern_line_reader.h"

namespace morvel {

bool PatternLineReader::next() {
    length_ = 0;
    line_number_ = next_line_number_;
    std::size_t taken = 0;
    while (length_ < max_piece && taken < rest_.size()) {
        char c = rest_[taken++];
        if (c == '\r') {
            // CR LF is taken in one step, so no piece boundary can split it.
            if (taken < rest_.size() && rest_[taken] == '\n') {
                ++taken;
            }
            c = '\n';
        }
        buffer_[length_++] = c;
        if (c == '\n') {
            ++next_line_number_;
            break;
        }
    }
    rest_.remove_prefix(taken);
    bytes_read_ += taken;
    buffer_[length_] = '\0';
    return length_ > 0;
}

}  // namespace morvel
