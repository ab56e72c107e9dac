#include "engine/box_index.h"

#include <cstdlib>
#include <cstring>

namespace morvel {

namespace {

BoxIndexSlot no_entries[1] = {{0, nullptr}};

uint64_t home_of(uint64_t key, uint64_t mask) {
    return box_index_hash(key) & mask;
}

void place(BoxIndexSlot* entries, uint64_t mask, uint64_t key, Box* box) {
    uint64_t at = home_of(key, mask);
    while (entries[at].box != nullptr) {
        at = (at + 1) & mask;
    }
    entries[at] = {key, box};
}

}  // namespace

BoxIndex box_index{no_entries, 0, 0};

bool reserve_box_index(uint32_t boxes) {
    BoxIndex& index = box_index;
    const uint64_t wanted = uint64_t{boxes} * 2;
    if (index.entries != no_entries && index.mask + 1 >= wanted) {
        return true;
    }
    uint64_t entry_count = 1024;
    while (entry_count < wanted) {
        entry_count *= 2;
    }
    auto* entries = static_cast<BoxIndexSlot*>(std::calloc(entry_count, sizeof(BoxIndexSlot)));
    if (entries == nullptr) {
        return false;
    }
    const uint64_t mask = entry_count - 1;
    if (index.entries != no_entries) {
        for (uint64_t at = 0; at <= index.mask; ++at) {
            if (index.entries[at].box != nullptr) {
                place(entries, mask, index.entries[at].origin, index.entries[at].box);
            }
        }
        std::free(index.entries);
    }
    index.entries = entries;
    index.mask = mask;
    return true;
}

void box_index_insert(Box* box) {
    BoxIndex& index = box_index;
    place(index.entries, index.mask, box_index_key(box->x, box->y), box);
    ++index.count;
}

void box_index_remove(const Box* box) {
    BoxIndex& index = box_index;
    BoxIndexSlot* const entries = index.entries;
    const uint64_t mask = index.mask;
    uint64_t hole = home_of(box_index_key(box->x, box->y), mask);
    while (entries[hole].box != box) {
        hole = (hole + 1) & mask;
    }
    // Each later entry of the run moves into the hole unless its home lies after the hole (up to
    // the entry itself): a lookup of it would then never pass the hole.
    for (uint64_t at = (hole + 1) & mask; entries[at].box != nullptr; at = (at + 1) & mask) {
        const uint64_t home = home_of(entries[at].origin, mask);
        const bool home_after_hole =
            ((home - hole) & mask) != 0 && ((home - hole) & mask) <= ((at - hole) & mask);
        if (!home_after_hole) {
            entries[hole] = entries[at];
            hole = at;
        }
    }
    entries[hole] = {0, nullptr};
    --index.count;
}

void release_box_index() {
    if (box_index.entries != no_entries) {
        std::free(box_index.entries);
    }
    box_index = {no_entries, 0, 0};
}

}  // namespace morvel
