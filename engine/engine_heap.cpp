#include "engine/engine_heap.h"

#include <new>

namespace morvel {

namespace {

constexpr std::align_val_t block_alignment{64};
// The planned failures: after `successes_before_failure` allocations (-1: none planned), the
// next `failures_planned` fail (-1: every one), and the later ones succeed again.
long successes_before_failure = -1;
long failures_planned = -1;

}  // namespace

void* heap_allocate(std::size_t bytes) {
    if (successes_before_failure == 0 && failures_planned != 0) {
        if (failures_planned > 0) {
            --failures_planned;
        }
        return nullptr;
    }
    if (successes_before_failure > 0) {
        --successes_before_failure;
    }
    return ::operator new(bytes, block_alignment, std::nothrow);
}

void heap_release(void* block) {
    if (block != nullptr) {
        ::operator delete(block, block_alignment);
    }
}

void set_heap_failure_after(long successes) {
    set_heap_failures(successes, -1);
}

void set_heap_failures(long successes, long failures) {
    successes_before_failure = successes < 0 ? -1 : successes;
    failures_planned = failures < 0 ? -1 : failures;
}

}  // namespace morvel
