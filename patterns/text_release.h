#pragma once
// Gives the memory of a text that is read once from front to back back to the system behind the
// reader, so that a big pattern file is not held whole beside the boxes it becomes: the 4096 x
// 4096 soup's RLE is 11 MiB, a third of the records it fills.
//
// The text's pages are discarded (madvise MADV_DONTNEED), not freed: the string keeps its block,
// and reads of a discarded page would see zeros, so the text is of no use once released; only
// whole pages strictly inside the block go, never the bytes at its ends where the allocator keeps
// its bookkeeping of a free block.

#include <cstddef>
#include <cstdint>
#include <string>

namespace morvel {

class TextRelease {
  public:
    // Nothing is released for a text shorter than `least_bytes`.
    explicit TextRelease(std::string& text, std::size_t least_bytes = std::size_t{1} << 20);

    // The text before `position` (a pointer into it) will not be read again. Inline, since
    // readers tell it line by line and it releases only once a step is passed.
    void passed(const char* position) {
        if (position >= next_) {
            release_before(position);
        }
    }

  private:
    void release_before(const char* position);

    char* released_ = nullptr;  // the pages before it are released
    char* end_ = nullptr;       // the last page that may go ends here
    // Once the reader is past this, the next step goes; never, for a text that keeps its pages.
    const char* next_ = reinterpret_cast<const char*>(UINTPTR_MAX);
};

}  // namespace morvel
