#include "engine/box_index.h"

#include <cstdlib>

namespace morvel {

namespace {

BoxIndexSlot no_entries[1] = {{0, nullptr}};

uint64_t next_slot(uint64_t at, uint64_t slot_count) {
    return at + 1 == slot_count ? 0 : at + 1;
}

// How many slots after `from` the slot `to` comes, going round the end.
uint64_t slots_between(uint64_t from, uint64_t to, uint64_t slot_count) {
    return to >= from ? to - from : to + slot_count - from;
}

void place(BoxIndexSlot* entries, uint64_t slot_count, uint64_t key, Box* box) {
    uint64_t at = box_index_home(key, slot_count);
    while (entries[at].box != nullptr) {
        at = next_slot(at, slot_count);
    }
    entries[at] = {key, box};
}

}  // namespace

BoxIndex box_index{no_entries, 1, 0};

bool reserve_box_index(uint32_t boxes) {
    BoxIndex& index = box_index;
    if (index.entries != no_entries && index.slot_count * 5 >= uint64_t{boxes} * 8) {
        return true;
    }
    const uint64_t slot_count = (uint64_t{boxes} * 2 + 1023) / 1024 * 1024;
    auto* entries = static_cast<BoxIndexSlot*>(std::calloc(slot_count, sizeof(BoxIndexSlot)));
    if (entries == nullptr) {
        return false;
    }
    if (index.entries != no_entries) {
        for (uint64_t at = 0; at < index.slot_count; ++at) {
            if (index.entries[at].box != nullptr) {
                place(entries, slot_count, index.entries[at].origin, index.entries[at].box);
            }
        }
        std::free(index.entries);
    }
    index.entries = entries;
    index.slot_count = slot_count;
    return true;
}

void box_index_insert(Box* box) {
    BoxIndex& index = box_index;
    place(index.entries, index.slot_count, box_index_key(box->x, box->y), box);
    ++index.count;
}

void box_index_remove(const Box* box) {
    BoxIndex& index = box_index;
    BoxIndexSlot* const entries = index.entries;
    const uint64_t slot_count = index.slot_count;
    uint64_t hole = box_index_home(box_index_key(box->x, box->y), slot_count);
    while (entries[hole].box != box) {
        hole = next_slot(hole, slot_count);
    }
    // Each later entry of the run moves into the hole unless its home lies after the hole (up to
    // the entry itself): a lookup of it would then never pass the hole.
    for (uint64_t at = next_slot(hole, slot_count); entries[at].box != nullptr;
         at = next_slot(at, slot_count)) {
        const uint64_t home = box_index_home(entries[at].origin, slot_count);
        const uint64_t home_after_hole = slots_between(hole, home, slot_count);
        if (home_after_hole == 0 || home_after_hole > slots_between(hole, at, slot_count)) {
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
    box_index = {no_entries, 1, 0};
}

}  // namespace morvel
