#pragma once
// Every heap block the engine takes goes through these two calls, so that a test can make the
// heap run out at a chosen allocation and watch the engine report it.

#include <cstddef>

namespace morvel {

// A block of `bytes` bytes aligned to 64 (one cache line), or null when the heap is exhausted.
void* heap_allocate(std::size_t bytes);
// Returns a block from heap_allocate; null is ignored.
void heap_release(void* block);

// For tests: the next `successes` allocations succeed and every later one returns null, until
// called again. A negative value (the default) never fails an allocation.
void set_heap_failure_after(long successes);
// For tests: the next `successes` allocations succeed, the `failures` after them fail (negative:
// every one), and the later ones succeed again.
void set_heap_failures(long successes, long failures);

}  // namespace morvel
