#include "engine/box_index.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>

namespace morvel {

namespace {

BoxIndexSlot no_entries[1] = {{0, 0, 0}};

uint64_t next_slot(uint64_t at, uint64_t slot_count) {
    return at + 1 == slot_count ? 0 : at + 1;
}

// How many slots after `from` the slot `to` comes, going round the end.
uint64_t slots_between(uint64_t from, uint64_t to, uint64_t slot_count) {
    return to >= from ? to - from : to + slot_count - from;
}

// A big index is looked up at random, so with pages of 4 KiB nearly every lookup would also miss
// the address translation cache: from 4 MiB up it is mapped on its own, aligned to 2 MiB and in
// huge pages where the system gives them. Fresh mappings read as zeros.
constexpr std::size_t huge_page_bytes = std::size_t{2} << 20;
constexpr std::size_t mapped_from_bytes = std::size_t{4} << 20;

std::size_t mapping_bytes(uint64_t slot_count) {
    const std::size_t bytes = slot_count * sizeof(BoxIndexSlot);
    return (bytes + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes;
}

BoxIndexSlot* allocate_slots(uint64_t slot_count) {
    if (slot_count * sizeof(BoxIndexSlot) < mapped_from_bytes) {
        return static_cast<BoxIndexSlot*>(std::calloc(slot_count, sizeof(BoxIndexSlot)));
    }
    const std::size_t bytes = mapping_bytes(slot_count);
    void* const mapped = mmap(nullptr, bytes + huge_page_bytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    // The mapping is cut down to the aligned stretch.
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned =
        (start + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes;
    if (aligned != start) {
        munmap(mapped, aligned - start);
    }
    if (const std::size_t after = huge_page_bytes - (aligned - start); after != 0) {
        munmap(reinterpret_cast<void*>(aligned + bytes), after);
    }
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<BoxIndexSlot*>(aligned);
}

void free_slots(BoxIndexSlot* entries, uint64_t slot_count) {
    if (slot_count * sizeof(BoxIndexSlot) < mapped_from_bytes) {
        std::free(entries);
    } else {
        munmap(entries, mapping_bytes(slot_count));
    }
}

void place(BoxIndexSlot* entries, uint64_t slot_count, uint64_t hash, uint32_t mirror_index) {
    uint64_t at = box_index_home(hash, slot_count);
    while (entries[at].mirror_index != 0) {
        at = next_slot(at, slot_count);
    }
    entries[at] = {hash, mirror_index, 0};
}

}  // namespace

BoxIndex box_index{no_entries, 1, 0};

bool reserve_box_index(uint32_t boxes) {
    BoxIndex& index = box_index;
    if (index.entries != no_entries && index.slot_count * 5 >= uint64_t{boxes} * 8) {
        return true;
    }
    const uint64_t slot_count = (uint64_t{boxes} * 2 + 1023) / 1024 * 1024;
    BoxIndexSlot* const entries = allocate_slots(slot_count);
    if (entries == nullptr) {
        return false;
    }
    if (index.entries != no_entries) {
        for (uint64_t at = 0; at < index.slot_count; ++at) {
            if (index.entries[at].mirror_index != 0) {
                place(entries, slot_count, index.entries[at].hash, index.entries[at].mirror_index);
            }
        }
        free_slots(index.entries, index.slot_count);
    }
    index.entries = entries;
    index.slot_count = slot_count;
    return true;
}

void box_index_insert(uint32_t origin_x, uint32_t origin_y, uint32_t mirror_index) {
    BoxIndex& index = box_index;
    place(index.entries, index.slot_count, box_index_origin_hash(origin_x, origin_y), mirror_index);
    ++index.count;
}

void box_index_remove(uint32_t origin_x, uint32_t origin_y, uint32_t mirror_index) {
    BoxIndex& index = box_index;
    BoxIndexSlot* const entries = index.entries;
    const uint64_t slot_count = index.slot_count;
    uint64_t hole = box_index_home(box_index_origin_hash(origin_x, origin_y), slot_count);
    while (entries[hole].mirror_index != mirror_index) {
        hole = next_slot(hole, slot_count);
    }
    // Each later entry of the run moves into the hole unless its home lies after the hole (up to
    // the entry itself): a lookup of it would then never pass the hole.
    for (uint64_t at = next_slot(hole, slot_count); entries[at].mirror_index != 0;
         at = next_slot(at, slot_count)) {
        const uint64_t home = box_index_home(entries[at].hash, slot_count);
        const uint64_t home_after_hole = slots_between(hole, home, slot_count);
        if (home_after_hole == 0 || home_after_hole > slots_between(hole, at, slot_count)) {
            entries[hole] = entries[at];
            hole = at;
        }
    }
    entries[hole] = {0, 0, 0};
    --index.count;
}

void box_index_renumber(const uint32_t* new_index) {
    BoxIndexSlot* const entries = box_index.entries;
    for (uint64_t at = 0; at < box_index.slot_count; ++at) {
        // An empty slot's 0 stays 0: new_index[0] is 0.
        entries[at].mirror_index = new_index[entries[at].mirror_index];
    }
}

void release_box_index() {
    if (box_index.entries != no_entries) {
        free_slots(box_index.entries, box_index.slot_count);
    }
    box_index = {no_entries, 1, 0};
}

}  // namespace morvel
