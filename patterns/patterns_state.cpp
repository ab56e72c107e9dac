/*
 * Holds the pattern information texts as fixed arrays shared by the whole process, and restores
 * their start values on request.
 */
#include "patterns/patterns_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "patterns/pattern_info.h"
#include "patterns/save_date.h"

namespace morvel {

char file_description[file_description_size] = "";
// The same text as default_file_owner, which the reset copies; change both together.
char file_owner[file_owner_size] = "id \"Name\"@machine";
char file_comments[file_comments_size] = "Enter your comments here";

void reset_patterns_globals() {
    // Filling whole arrays leaves no remains of a longer text behind the new terminator.
    std::fill(std::begin(file_description), std::end(file_description), '\0');
    std::fill(std::begin(file_owner), std::end(file_owner), '\0');
    std::fill(std::begin(file_comments), std::end(file_comments), '\0');
    assign_bounded(file_owner, file_owner_size, default_file_owner,
                   std::strlen(default_file_owner));
    assign_bounded(file_comments, file_comments_size, default_file_comments,
                   std::strlen(default_file_comments));
    set_local_time_source(nullptr);
}

}  // namespace morvel
