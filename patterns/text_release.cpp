#include "patterns/text_release.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace morvel {
namespace {

std::uintptr_t page_bytes() {
    static const auto bytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

char* page_up(char* at) {
    const std::uintptr_t page = page_bytes();
    return reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page);
}

char* page_down(const char* at) {
    const std::uintptr_t page = page_bytes();
    return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(at) / page * page);
}

// Released in steps of this much, so that a text read line by line costs few system calls.
constexpr std::size_t release_step = std::size_t{1} << 20;

}  // namespace

TextRelease::TextRelease(std::string& text, std::size_t least_bytes) {
    if (text.size() < least_bytes || text.size() < 4 * page_bytes()) {
        return;
    }
    // The first and the last page of the block stay.
    released_ = page_up(text.data() + 1);
    end_ = page_down(text.data() + text.size() - 1);
    next_ = released_ + release_step;
}

void TextRelease::release_before(const char* position) {
    char* const before = page_down(position < end_ ? position : end_);
    if (before > released_) {
        madvise(released_, static_cast<std::size_t>(before - released_), MADV_DONTNEED);
        released_ = before;
    }
    next_ = released_ + release_step;
}

}  // namespace morvel
