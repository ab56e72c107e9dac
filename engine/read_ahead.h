#pragma once
// Loading a cache line ahead of its use. GCC takes __builtin_prefetch for a statement without an
// effect when it judges the function around it: a function that only loads and prefetches comes
// out "pure", and its calls, whose result nobody uses, are deleted (GCC 12 deleted the releases'
// read-ahead that way, and half of the link pass's). An asm statement marked volatile is never
// deleted, so every read-ahead of the engine goes through this one.

namespace morvel {

// Starts loading the cache line that holds `address` into every cache level. Never faults, also
// for an address that is not mapped.
[[gnu::always_inline]] inline void read_ahead(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    asm volatile("" : : "r"(address));
    __builtin_prefetch(address);
#endif
}

}  // namespace morvel
