/*
 * Supplies Box records from slabs on the engine heap and chains the unused ones through list_next
 * into free_boxes. Taking a record pops that list, and an empty list first brings in a new slab,
 * together with mirror and index room for its records. Slabs are freed only all together.
 */
#include "engine/box_records.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "engine/box_index.h"
#include "engine/engine_heap.h"
#include "engine/life_plane.h"
#include "engine/step_mirror.h"

namespace morvel {

namespace {

// A slab is one heap block: this header, padded to a cache line, then `record_count` records.
struct alignas(64) SlabHeader {
    SlabHeader* next;
    uint32_t record_count;
};

// Records start right behind the header, so its size must keep them on Box's 64-byte alignment.
static_assert(sizeof(SlabHeader) % alignof(Box) == 0);

constexpr uint32_t first_slab_records = 64;
constexpr uint32_t largest_slab_records = 4096;  // 512 KiB

SlabHeader* slabs = nullptr;
uint32_t records_allocated = 0;
uint32_t next_slab_records = first_slab_records;
uint32_t record_limit = unlimited_box_records;

Box* slab_records(SlabHeader* slab) {
    return reinterpret_cast<Box*>(reinterpret_cast<std::byte*>(slab) + sizeof(SlabHeader));
}

SlabHeader* allocate_slab(uint32_t record_count) {
    void* block = heap_allocate(sizeof(SlabHeader) + std::size_t{record_count} * sizeof(Box));
    if (block == nullptr) {
        return nullptr;
    }
    auto* slab = new (block) SlabHeader{slabs, record_count};
    Box* records = slab_records(slab);
    for (uint32_t i = 0; i < record_count; ++i) {
        new (&records[i]) Box{};
    }
    return slab;
}

void refill_free_boxes() {
    if (records_allocated >= record_limit) {
        throw Exception{box_allocation_error};
    }
    // With a limit of 100, the first slab gets 64 records and the second 36 instead of 128.
    const uint32_t allowed = record_limit - records_allocated;
    uint32_t record_count = std::min(next_slab_records, allowed);
    SlabHeader* slab = allocate_slab(record_count);
    if (slab == nullptr && record_count > 1) {
        // A large block may fail where a single record still fits.
        record_count = 1;
        slab = allocate_slab(record_count);
    }
    if (slab == nullptr) {
        throw Exception{box_allocation_error};
    }
    // Room is reserved before the slab is linked, so a failure leaves the slab list, free list and
    // record count unchanged.
    if (!reserve_mirror_indices(records_allocated + record_count) ||
        !reserve_box_index(records_allocated + record_count)) {
        heap_release(slab);
        throw Exception{box_allocation_error};
    }
    slabs = slab;
    records_allocated += record_count;
    // Doubles even after the one-record fallback, so the next refill tries a large block again.
    next_slab_records = std::min(next_slab_records * 2, largest_slab_records);
    // Pushed last to first, so that records are taken in address order.
    Box* records = slab_records(slab);
    for (uint32_t i = record_count; i-- > 0;) {
        records[i].list_next = free_boxes;
        free_boxes = &records[i];
    }
}

}  // namespace

Box* take_box_record() {
    if (free_boxes == nullptr) {
        refill_free_boxes();
    }
    Box* record = free_boxes;
    // Nothing is cleared here: list_next still points to the next free record.
    free_boxes = record->list_next;
    return record;
}

// Every Box pointer dangles afterwards; the record limit stays in force.
void release_all_box_records() {
    while (slabs != nullptr) {
        SlabHeader* next = slabs->next;
        heap_release(slabs);
        slabs = next;
    }
    free_boxes = nullptr;
    records_allocated = 0;
    release_mirror();
    release_box_index();
    next_slab_records = first_slab_records;
}

uint32_t box_records_allocated() {
    return records_allocated;
}

// A limit below the current count frees nothing; it only stops further slabs.
void set_box_record_limit(uint32_t limit) {
    record_limit = limit;
}

}  // namespace morvel
