#pragma once
// The texts and the rule a pattern file carries besides its cells, as a reader collects them
// before anything is placed. Each text is cut at the capacity of the pattern information text it
// becomes, so that a file of endless comment lines holds no more than that in memory.

#include <optional>
#include <string>
#include <string_view>

#include "patterns/life_rule.h"
#include "patterns/patterns_state.h"

namespace morvel {

struct ImportedTexts {
    std::string description;  // several names joined with ","
    std::string comments;     // lines joined with CR LF
    std::optional<std::string> owner;
    std::optional<LifeRule> rule;
};

// Appends `text` to `joined`, with `separator` first unless `joined` is empty, keeping at most
// `capacity` - 1 characters: a text gathered so is the one the bounded appends of the pattern
// information would give.
void join_text(std::string& joined, std::string_view separator, std::string_view text,
               std::size_t capacity);

inline void join_description(ImportedTexts& texts, std::string_view text) {
    join_text(texts.description, ",", text, file_description_size);
}
inline void join_comment(ImportedTexts& texts, std::string_view text) {
    join_text(texts.comments, "\r\n", text, file_comments_size);
}
void set_owner(ImportedTexts& texts, std::string_view text);

// Makes the texts the pattern information: the description and the comments always, the owner
// when the file gave one.
void take_texts(const ImportedTexts& texts);

}  // namespace morvel
