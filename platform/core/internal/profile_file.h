#pragma once
// The contents of one initialisation file, line by line, so that a change keeps every other line
// (comments, blank lines, malformed lines, order) as it was.
//
// Lines: "[name]" starts a section (a missing "]" ends the name at the line's end); "key=value"
// is an entry of the section above it (blanks around key and value are dropped); anything else
// is kept and ignored. Section and key names compare without regard to ASCII case; the first
// matching section and the first matching key in it count.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileFile {
  public:
    static ProfileFile parse(std::string_view content);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    // Creates the section (at the end) and the key (after the section's last entry) when needed.
    void set(std::string_view section, std::string_view key, std::string_view value);
    void erase_key(std::string_view section, std::string_view key);
    void erase_section(std::string_view section);

    std::string serialize() const;

  private:
    enum class Kind { other, section, entry };
    struct Line {
        Kind kind = Kind::other;
        std::string text;   // the line as written, without its line end
        std::string name;   // section name or key
        std::string value;  // entries
    };
    // Index of the section's header line, or lines_.size().
    std::size_t find_section(std::string_view section) const;
    // Index of the entry in the section starting at header, or lines_.size().
    std::size_t find_entry(std::size_t header, std::string_view key) const;
    std::size_t section_end(std::size_t header) const;

    std::vector<Line> lines_;
    std::string line_end_ = "\n";
};

}  // namespace platform
