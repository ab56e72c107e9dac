#pragma once
// The contents of one initialisation file, line by line, so that a change keeps every other line
// (comments, blank lines, malformed lines, order, line ends, a byte-order mark) as it was.
//
// Lines end at CR LF, LF or a lone CR; a change writes the line end of the file's first line.
// "[name]" starts a section (a missing "]" ends the name at the line's end); "key=value" is an
// entry of the section above it (blanks around key and value are dropped, and a value wrapped in
// double quotes loses them); anything else is kept and ignored. A zero byte ends what a line
// says. Section and key names compare without regard to ASCII case; the first matching section
// and the first matching key in it count.
//
// Only names that read back as themselves can be written (storable_section, storable_key), and
// values whose blanks or quotes would be lost on reading are written in double quotes, so that
// every write reads back exactly and a name never gains a second line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileFile {
  public:
    static ProfileFile parse(std::string_view content);

    // No "]", no line end, no blank at either end.
    static bool storable_section(std::string_view section);
    // Not empty; no "=", no line end, no blank at either end; not starting with "[" or ";".
    static bool storable_key(std::string_view key);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    // Creates the section (at the end) and the key (after the section's last entry) when needed.
    // The names must be storable and the value a single line.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Every entry of the key in the section that counts, so that no later copy comes to light.
    void erase_key(std::string_view section, std::string_view key);
    // Every section of that name, for the same reason.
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
    bool byte_order_mark_ = false;
};

}  // namespace platform
