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
#include <string>

namespace morvel {

class TextRelease {
  public:
    // Nothing is released for a text shorter than `least_bytes`.
    explicit TextRelease(std::string& text, std::size_t least_bytes = std::size_t{1} << 20);

    // The text before `position` (a pointer into it) will not be read again.
    void passed(const char* position);

  private:
    char* released_ = nullptr;  // the pages before it are released; null: nothing to release
    char* end_ = nullptr;       // the last page that may go ends here
};

}  // namespace morvel
