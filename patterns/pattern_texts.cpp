/*
 * Collects a pattern file's texts in memory, cut to the sizes of the global arrays, and copies
 * them there once take_texts is called. Until then the current pattern information stays
 * untouched.
 */
#include "patterns/pattern_texts.h"

#include "patterns/pattern_info.h"
#include "patterns/patterns_state.h"

namespace morvel {
namespace {

void append_capped(std::string& joined, std::string_view text, std::size_t capacity) {
    // The last place is kept for the terminator: at capacity 256 with 250 characters held, 5 more
    // fit.
    const std::size_t room = joined.size() < capacity - 1 ? capacity - 1 - joined.size() : 0;
    joined.append(text.substr(0, room));
}

}  // namespace

void join_text(std::string& joined, std::string_view separator, std::string_view text,
               std::size_t capacity) {
    if (!joined.empty()) {
        append_capped(joined, separator, capacity);
    }
    append_capped(joined, text, capacity);
}

void set_owner(ImportedTexts& texts, std::string_view text) {
    texts.owner.emplace();
    append_capped(*texts.owner, text, file_owner_size);
}

void take_texts(const ImportedTexts& texts) {
    assign_bounded(file_description, file_description_size, texts.description.data(),
                   texts.description.size());
    assign_bounded(file_comments, file_comments_size, texts.comments.data(), texts.comments.size());
    // Without an owner in the file, file_owner keeps its present text.
    if (texts.owner) {
        assign_bounded(file_owner, file_owner_size, texts.owner->data(), texts.owner->size());
    }
}

}  // namespace morvel
