#include "engine/engine_heap.h"

#include <new>

namespace morvel {

namespace {

constexpr std::align_val_t block_alignment{64};
long allocations_before_failure = -1;

}  // namespace

void* heap_allocate(std::size_t bytes) {
    if (allocations_before_failure == 0) {
        return nullptr;
    }
    if (allocations_before_failure > 0) {
        --allocations_before_failure;
    }
    return ::operator new(bytes, block_alignment, std::nothrow);
}

void heap_release(void* block) {
    if (block != nullptr) {
        ::operator delete(block, block_alignment);
    }
}

void set_heap_failure_after(long successes) {
    allocations_before_failure = successes < 0 ? -1 : successes;
}

}  // namespace morvel
