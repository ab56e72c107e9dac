#pragma once
// Walks a text held in memory line by line, for the formats read whole: a line ends at LF, at
// CR LF or at a CR alone (old Mac line ends), and the last line needs no line end. Lines may be
// of any length.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvel {

// Blanks within a line: the space, the tab and the other white space a text editor may leave.
inline bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

inline std::string_view without_leading_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

inline std::string_view trimmed(std::string_view text) {
    text = without_leading_blanks(text);
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

class TextLines {
  public:
    explicit TextLines(std::string_view text) : rest_(text) {}

    // Moves to the next line; false at the end of the text.
    bool next() {
        if (rest_.empty()) {
            return false;
        }
        // A plain loop: find_first_of looks each character up in the set of two.
        std::size_t end = 0;
        while (end < rest_.size() && rest_[end] != '\n' && rest_[end] != '\r') {
            ++end;
        }
        line_ = rest_.substr(0, end);
        if (end == rest_.size()) {
            rest_ = {};
        } else {
            const bool crlf =
                rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
            rest_.remove_prefix(end + (crlf ? 2 : 1));
        }
        ++number_;
        return true;
    }

    std::string_view line() const { return line_; }
    // The text after the current line and its line end.
    std::string_view rest() const { return rest_; }
    // 1-based number of the current line.
    uint32_t number() const { return number_; }

  private:
    std::string_view rest_;
    std::string_view line_;
    uint32_t number_ = 0;
};

}  // namespace morvel
