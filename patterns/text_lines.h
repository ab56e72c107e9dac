#pragma once
// Walks a text held in memory line by line, for the formats read whole: a line ends at LF, a
// CR before that LF is dropped, and the last line needs no line end. Lines may be of any length.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvel {

class TextLines {
  public:
    explicit TextLines(std::string_view text) : rest_(text) {}

    // Moves to the next line; false at the end of the text.
    bool next() {
        if (rest_.empty()) {
            return false;
        }
        const std::size_t end = rest_.find('\n');
        line_ = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        if (!line_.empty() && line_.back() == '\r') {
            line_.remove_suffix(1);
        }
        ++number_;
        return true;
    }

    std::string_view line() const { return line_; }
    // 1-based number of the current line.
    uint32_t number() const { return number_; }

  private:
    std::string_view rest_;
    std::string_view line_;
    uint32_t number_ = 0;
};

}  // namespace morvel
