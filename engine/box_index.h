#pragma once
// The plane's index of the boxes in use by origin, for every lookup (find_box and with it
// set_cell, clear_cell, test_cell, and the step's link pass). The hash chains of box.h stay as the
// records' layout keeps them, newest first in 16384 buckets chosen by origin bits; but a row, a
// column or a diagonal of boxes falls into 128 of those buckets, and a soup of a few hundred
// thousand boxes makes chains of dozens, each link a record to load. The index costs the same
// whatever the pattern's shape: open addressing on a mix of all the origin's bits.
//
// Layout: an array of 16-byte slots, {hash, mirror index}; hash is the mix of the origin
// (x << 32 | y) below, the mirror index the box's entry in the step's copy (step_mirror.h), whose
// `records` gives the record; 0, which is never a box, marks an empty slot. A lookup that yields
// the mirror index lets the link pass and the releases work from the copy's packed arrays without
// loading the record's first line, which on a big plane is a cache miss of its own. The mix is a
// bijection of 64-bit words, so the hash stands for the origin itself: a lookup compares hashes,
// and the slot where an entry's probe sequence starts (its home) comes from the stored hash with
// one multiplication, where removal and growth would otherwise mix every entry they move again.
// Four slots share a cache line. The home is the high 64 bits of the hash times the slot count, so
// that any count serves; the probe goes on slot by slot (linear probing); removal shifts the slots
// after the removed one back (no tombstones), so a lookup ends at the first empty slot. The array
// has room for 1.6 times the records allocated (reserve_box_index, called as records are allocated,
// grows it to twice them), so at most 5 slots in 8 are full and a miss probes two to four slots on
// average; inserting never allocates. 26 to 32 bytes a record.

#include <cstdint>

#include "engine/read_ahead.h"

namespace morvel {

struct BoxIndexSlot {
    uint64_t hash;          // box_index_hash of the box's origin
    uint32_t mirror_index;  // 0: the slot is empty
    uint32_t unused;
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
// origins that differ only in a few bits of x or only in y spread over the whole array. Each step
// (a shift folded in by xor, a product with an odd number) can be undone, so no two keys share a
// hash.
inline uint64_t box_index_hash(uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDu;
    key ^= key >> 33;
    key *= 0xC4CEB9FE1A85EC53u;
    key ^= key >> 33;
    return key;
}

inline uint64_t box_index_origin_hash(uint32_t origin_x, uint32_t origin_y) {
    return box_index_hash(box_index_key(origin_x, origin_y));
}

// The slot where the probe sequence of an entry with this hash starts.
inline uint64_t box_index_home(uint64_t hash, uint64_t slot_count) {
    __extension__ using Wide = unsigned __int128;  // GCC's and Clang's, for the high half
    return static_cast<uint64_t>((static_cast<Wide>(hash) * slot_count) >> 64);
}

// The mirror index of the box whose origin is (origin_x, origin_y); 0 when there is none.
inline uint32_t box_index_find(uint32_t origin_x, uint32_t origin_y) {
    const BoxIndexSlot* const entries = box_index.entries;
    const uint64_t slot_count = box_index.slot_count;
    const uint64_t hash = box_index_origin_hash(origin_x, origin_y);
    for (uint64_t at = box_index_home(hash, slot_count);;) {
        const BoxIndexSlot& slot = entries[at];
        if (slot.mirror_index == 0 || slot.hash == hash) {
            return slot.mirror_index;
        }
        at = at + 1 == slot_count ? 0 : at + 1;
    }
}

// Starts loading the slot where a lookup of the origin begins, for a lookup a little later.
inline void box_index_prefetch(uint32_t origin_x, uint32_t origin_y) {
    read_ahead(&box_index.entries[box_index_home(box_index_origin_hash(origin_x, origin_y),
                                                 box_index.slot_count)]);
}

// The same for a removal, which goes on to the end of the run of full slots: the slot's cache
// line and the next one.
inline void box_index_prefetch_run(uint32_t origin_x, uint32_t origin_y) {
    const BoxIndexSlot* const slot = &box_index.entries[box_index_home(
        box_index_origin_hash(origin_x, origin_y), box_index.slot_count)];
    read_ahead(slot);
    read_ahead(reinterpret_cast<const char*>(slot) + 64);
}

// Makes room for `boxes` boxes in the index; false when the memory cannot be had (the index is
// unchanged then).
bool reserve_box_index(uint32_t boxes);
// Adds a box in use, whose origin is not indexed yet, with its mirror index; the room has been
// reserved.
void box_index_insert(uint32_t origin_x, uint32_t origin_y, uint32_t mirror_index);
// Removes the indexed box with this origin and mirror index.
void box_index_remove(uint32_t origin_x, uint32_t origin_y, uint32_t mirror_index);
// Gives every indexed box its new mirror index, new_index[old], as renumber_mirror hands them out.
void box_index_renumber(const uint32_t* new_index);
// Empties the index and releases its memory.
void release_box_index();

}  // namespace morvel
