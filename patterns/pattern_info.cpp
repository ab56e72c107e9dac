/*
 * Fills fixed character buffers without overrunning them; assigning is emptying the target and
 * then appending.
 */
#include "patterns/pattern_info.h"

#include <cstring>

namespace morvel {

bool append_bounded(char* target, std::size_t capacity, const char* text, std::size_t length) {
    const std::size_t used = std::strlen(target);
    // One byte is kept for the terminator: a capacity of 8 holding "abc" leaves room for 4. The
    // target must already be terminated within its capacity.
    const std::size_t room = capacity - 1 - used;
    const std::size_t taken = length < room ? length : room;
    std::memcpy(target + used, text, taken);
    target[used + taken] = '\0';
    return taken == length;
}

bool assign_bounded(char* target, std::size_t capacity, const char* text, std::size_t length) {
    target[0] = '\0';
    return append_bounded(target, capacity, text, length);
}

}  // namespace morvel
