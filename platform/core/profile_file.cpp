/*
 * Reads section-and-key text into a list of lines, answers lookups from it, edits it and writes it
 * back. Each line keeps its raw text beside the parsed kind, name and value, so lines that no edit
 * touches, comments included, come out with the same text. Lookups find the section header first
 * and then search only up to the next header; both searches report a miss as the size of the list.
 * Edits replace, insert or remove whole lines, which shifts the indexes found earlier. Only line
 * endings are made uniform, to the one the first line had.
 */
#include "platform/core/internal/profile_file.h"

#include <algorithm>
#include <cctype>

#include "platform/core/internal/names.h"

namespace platform {

namespace {

// Returns a view into the argument, so the argument's storage has to outlive the result.
std::string_view trim(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The length test keeps a lone quote mark from counting as a pair, which would make the
// subtraction in unquote wrap around.
bool quoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Takes off one pair only, so a value stored with doubled outer quotes keeps the inner ones.
std::string_view unquote(std::string_view value) {
    return quoted(value) ? value.substr(1, value.size() - 2) : value;
}

// What to write so that reading gives the value back: quotes where reading would drop blanks at
// either end, or quotes the value already has.
std::string stored_value(std::string_view value) {
    // For example "a" with its quotes is written as ""a"", and reading strips the outer pair to
    // give "a" again.
    if (trim(value).size() != value.size() || quoted(value))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

}  // namespace

// No input is rejected: a line that is neither a header nor an entry keeps its text and the
// default kind.
ProfileFile ProfileFile::parse(std::string_view content) {
    ProfileFile file;
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (content.starts_with(byte_order_mark)) {
        file.byte_order_mark_ = true;
        content.remove_prefix(byte_order_mark.size());
    }
    bool first_line = true;
    while (!content.empty()) {
        // The last line may have no ending; the search then gives npos, which is cut to the
        // remaining length.
        const std::size_t end = std::min(content.find_first_of("\r\n"), content.size());
        const std::string_view raw = content.substr(0, end);
        std::size_t line_end = 0;
        // CR LF counts as one ending; a lone CR or LF also ends a line.
        if (end < content.size())
            line_end = content.substr(end).starts_with("\r\n") ? 2 : 1;
        if (first_line && line_end > 0)
            file.line_end_ = std::string(content.substr(end, line_end));
        content.remove_prefix(end + line_end);
        first_line = false;
        Line line;
        line.text = std::string(raw);
        // Text after a zero byte is ignored for the meaning of the line but stays in its raw text.
        const std::string_view body = trim(raw.substr(0, raw.find('\0')));
        if (!body.empty() && body.front() == '[') {
            std::string_view name = body.substr(1);
            // Without a closing bracket the rest of the line is the name, so "[ab" opens section
            // ab; anything after the bracket is ignored.
            name = name.substr(0, name.find(']'));
            line.kind = Kind::section;
            line.name = std::string(trim(name));
        } else if (!body.empty() && body.front() != ';') {
            const std::size_t equals = body.find('=');
            // The first equals sign splits the line: "a=b=c" is key a with value "b=c". A line
            // with nothing before the sign is not an entry.
            if (equals != std::string_view::npos && !trim(body.substr(0, equals)).empty()) {
                line.kind = Kind::entry;
                line.name = std::string(trim(body.substr(0, equals)));
                // Trimming comes before unquoting, so blanks inside the quotes survive.
                line.value = std::string(unquote(trim(body.substr(equals + 1))));
            }
        }
        file.lines_.push_back(std::move(line));
    }
    return file;
}

// A closing bracket would cut the name short on reading, and outer blanks would be trimmed away.
// The empty name passes.
bool ProfileFile::storable_section(std::string_view section) {
    return section.find_first_of("]\r\n") == std::string_view::npos &&
           trim(section).size() == section.size();
}

// An equals sign would end the key early, and a leading '[' or ';' would turn the entry into a
// header or a comment.
bool ProfileFile::storable_key(std::string_view key) {
    return !key.empty() && key.find_first_of("=\r\n") == std::string_view::npos &&
           trim(key).size() == key.size() && key.front() != '[' && key.front() != ';';
}

// The first match wins, so lookups do not see a second section of the same name.
std::size_t ProfileFile::find_section(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::section && same_name(lines_[i].name, section))
            return i;
    }
    return lines_.size();
}

// Index one past the section's last line; comments and blank lines before the next header belong
// to the section.
std::size_t ProfileFile::section_end(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::section)
        ++i;
    return i;
}

// A miss gives the size of the whole list, not the end of the section.
std::size_t ProfileFile::find_entry(std::size_t header, std::string_view key) const {
    const std::size_t end = section_end(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::entry && same_name(lines_[i].name, key))
            return i;
    }
    return lines_.size();
}

// A key written with nothing after the equals sign gives an empty string; only a missing section
// or key gives nullopt.
std::optional<std::string> ProfileFile::value(std::string_view section,
                                              std::string_view key) const {
    const std::size_t header = find_section(section);
    if (header == lines_.size())
        return std::nullopt;
    const std::size_t entry = find_entry(header, key);
    if (entry == lines_.size())
        return std::nullopt;
    return lines_[entry].value;
}

std::vector<std::string> ProfileFile::sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind == Kind::section)
            names.push_back(line.name);
    }
    return names;
}

// A missing section and one without entries both give an empty list.
std::vector<std::string> ProfileFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    const std::size_t header = find_section(section);
    if (header == lines_.size())
        return names;
    const std::size_t end = section_end(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::entry)
            names.push_back(lines_[i].name);
    }
    return names;
}

// Names are written as given, so callers check them with storable_section and storable_key
// beforehand.
void ProfileFile::set(std::string_view section, std::string_view key, std::string_view value) {
    std::size_t header = find_section(section);
    if (header == lines_.size()) {
        // Sets the new section off with an empty line unless the text already ends in a blank one.
        if (!lines_.empty() && !trim(lines_.back().text).empty())
            lines_.push_back(Line{});
        Line line;
        line.kind = Kind::section;
        line.name = std::string(section);
        line.text = "[" + line.name + "]";
        lines_.push_back(std::move(line));
        header = lines_.size() - 1;
    }
    Line entry;
    entry.kind = Kind::entry;
    entry.value = std::string(value);
    const std::size_t existing = find_entry(header, key);
    if (existing != lines_.size()) {
        // The spelling already in the file is kept, while the line itself is rebuilt without
        // blanks around the equals sign.
        entry.name = lines_[existing].name;
        entry.text = entry.name + "=" + stored_value(entry.value);
        lines_[existing] = std::move(entry);
        return;
    }
    entry.name = std::string(key);
    entry.text = entry.name + "=" + stored_value(entry.value);
    std::size_t position = section_end(header);
    // Steps back over trailing blank lines so they still separate the sections. With the header at
    // 0, an entry at 1, a blank at 2 and the next header at 3, the position moves from 3 to 2.
    while (position > header + 1 && lines_[position - 1].kind == Kind::other &&
           trim(lines_[position - 1].text).empty()) {
        --position;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
}

void ProfileFile::erase_key(std::string_view section, std::string_view key) {
    const std::size_t header = find_section(section);
    if (header == lines_.size())
        return;
    // Repeats until none is left, so a duplicate further down the section cannot take the removed
    // key's place.
    for (std::size_t entry; (entry = find_entry(header, key)) != lines_.size();)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(entry));
}

void ProfileFile::erase_section(std::string_view section) {
    // Removes each section of this name with its comments, searching afresh because erasing shifts
    // the indexes.
    for (std::size_t header; (header = find_section(section)) != lines_.size();) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(section_end(header)));
    }
}

// The last line gets an ending too, even if the parsed text had none.
std::string ProfileFile::serialize() const {
    std::string content = byte_order_mark_ ? "\xEF\xBB\xBF" : "";
    for (const Line& line : lines_) {
        content += line.text;
        content += line_end_;
    }
    return content;
}

}  // namespace platform
