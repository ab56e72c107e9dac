#pragma once
// The plane's index of the boxes in use by origin, for every lookup (find_box and with it
// set_cell, clear_cell, test_cell, and the step's link pass). The hash chains of box.h stay as the
// records' layout keeps them, newest first in 16384 buckets chosen by origin bits; but a row, a
// column or a diagonal of boxes falls into 128 of those buckets, and a soup of a few hundred
// thousand boxes makes chains of dozens, each link a record to load. The index costs the same
// whatever the pattern's shape: open addressing on a mix of all the origin's bits.
//
// Layout: an array of 16-byte slots, {origin, box}; origin is x << 32 | y, box the record or null
// for an empty slot. Four slots share a cache line. A key's probe sequence starts at the slot its
// hash chooses (the high 64 bits of the hash times the slot count, so that any count serves) and
// goes on slot by slot (linear probing); removal shifts the slots after the removed one back (no
// tombstones), so a lookup ends at the first empty slot. The array has room for 1.6 times the
// records allocated (reserve_box_index, called as records are allocated, grows it to twice them),
// so at most 5 slots in 8 are full and a miss probes two to four slots on average; inserting
// never allocates. 26 to 32 bytes a record.

#include <cstdint>

#include "engine/box.h"

namespace morvel {

struct BoxIndexSlot {
    uint64_t origin;
    Box* box;  // null: the slot is empty
};

struct BoxIndex {
    BoxIndexSlot* entries;  // never null: one empty slot before anything is allocated
    uint64_t slot_count;
    uint32_t count;  // boxes indexed
};

extern BoxIndex box_index;

inline uint64_t box_index_key(uint32_t origin_x, uint32_t origin_y) {
    return uint64_t{origin_x} << 32 | origin_y;
}

// Every bit of the key reaches every bit of the hash (the mixer of MurmurHash3's finaliser):
// origins that differ only in a few bits of x or only in y spread over the whole array.
inline uint64_t box_index_hash(uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDu;
    key ^= key >> 33;
    key *= 0xC4CEB9FE1A85EC53u;
    key ^= key >> 33;
    return key;
}

// The slot where the probe sequence of `key` starts.
inline uint64_t box_index_home(uint64_t key, uint64_t slot_count) {
    __extension__ using Wide = unsigned __int128;  // GCC's and Clang's, for the high half
    return static_cast<uint64_t>((static_cast<Wide>(box_index_hash(key)) * slot_count) >> 64);
}

inline Box* box_index_find(uint32_t origin_x, uint32_t origin_y) {
    const BoxIndexSlot* const entries = box_index.entries;
    const uint64_t slot_count = box_index.slot_count;
    const uint64_t key = box_index_key(origin_x, origin_y);
    for (uint64_t at = box_index_home(key, slot_count);;) {
        const BoxIndexSlot& slot = entries[at];
        if (slot.box == nullptr || slot.origin == key) {
            return slot.box;
        }
        at = at + 1 == slot_count ? 0 : at + 1;
    }
}

// Starts loading the slot where a lookup of the origin begins, for a lookup a little later.
inline void box_index_prefetch(uint32_t origin_x, uint32_t origin_y) {
    __builtin_prefetch(&box_index.entries[box_index_home(box_index_key(origin_x, origin_y),
                                                         box_index.slot_count)]);
}

// Makes room for `boxes` boxes in the index; false when the memory cannot be had (the index is
// unchanged then).
bool reserve_box_index(uint32_t boxes);
// Adds a box in use, whose origin is not indexed yet; the room has been reserved.
void box_index_insert(Box* box);
// Removes an indexed box.
void box_index_remove(const Box* box);
// Empties the index and releases its memory.
void release_box_index();

}  // namespace morvel
