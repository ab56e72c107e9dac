/*
 * Stores the plane as boxes of 8 x 8 cells and edits them cell by cell or a box at a time. A
 * coordinate is rounded down to its box's origin, the box index turns that into a mirror index,
 * and the mirror names the record. Creating or releasing a box changes the box list, hash chain,
 * mirror and box index together, and cell edits are noted for the next step. plane_init must run
 * before a box is created, because it allocates the chain heads.
 */
#include "engine/life_plane.h"

#include <cstring>

#include "engine/box_records.h"
#include "engine/engine_heap.h"
#include "engine/engine_ui.h"
#include "engine/read_ahead.h"
#include "engine/rule_tables.h"
#include "engine/step_mirror.h"
#include "engine/step_workers.h"

namespace morvel {

Box** box_hash = nullptr;
Box* box_list = nullptr;
Box* free_boxes = nullptr;
uint32_t generation_count = 0;
uint32_t box_count = 0;
uint32_t cell_count = 0;
int16_t count_cells = 0;
uint32_t empty_box_limit = 10;

namespace {

constexpr uint32_t origin_mask = ~uint32_t{7};

// Each row takes one byte of a word and each word holds four rows: x = 10, y = 5 gives bit 8 * 1 +
// 2 = 10, in cells[1].
uint32_t cell_bit(uint32_t x, uint32_t y) {
    return 1u << (8 * (y & 3) + (x & 7));
}

uint32_t& cell_word(Box* box, uint32_t y) {
    return box->cells[(y >> 2) & 1];
}

void release_plane_blocks() {
    heap_release(box_hash);
    heap_release(rule_table);
    heap_release(bit_count_table);
    box_hash = nullptr;
    rule_table = nullptr;
    bit_count_table = nullptr;
}

}  // namespace

// The two tables are allocated but not filled here, so their contents must be written before a
// step reads them.
void plane_init() {
    box_hash = static_cast<Box**>(heap_allocate(box_hash_size * sizeof(Box*)));
    rule_table = static_cast<uint8_t*>(heap_allocate(rule_table_size));
    bit_count_table = static_cast<uint8_t*>(heap_allocate(bit_count_table_size));
    if (box_hash == nullptr || rule_table == nullptr || bit_count_table == nullptr) {
        // Some of the three may have been allocated; heap_release ignores the null ones.
        // exit_program does not return, so the code below never sees a null block.
        release_plane_blocks();
        engine_ui().message_box(nullptr, "Unable to allocate memory", "Morvel", MessageIcon::none);
        engine_ui().exit_program(-1);
    }
    std::memset(box_hash, 0, box_hash_size * sizeof(Box*));
    box_list = nullptr;
    free_boxes = nullptr;
    birth_mask = 8;
    survive_mask = 12;
    empty_box_limit = 10;
    generation_count = 0;
    box_count = 0;
    cell_count = 0;
}

void plane_shutdown() {
    stop_step_workers();
    release_plane_blocks();
    free_all_boxes();
}

void free_all_boxes() {
    release_all_box_records();
    box_list = nullptr;
    free_boxes = nullptr;
    generation_count = 0;
    box_count = 0;
    cell_count = 0;
}

std::span<Box* const> boxes_in_memory_order() {
    // Mirror index 0 is the empty box that stands for a missing neighbour, never a box in use.
    if (step_mirror.used == 0) {
        return {};
    }
    return {step_mirror.records + 1, step_mirror.used};
}

Box* find_box_at_origin(uint32_t origin_x, uint32_t origin_y) {
    const uint32_t index = box_index_find(origin_x, origin_y);
    return index == 0 ? nullptr : step_mirror.records[index];
}

Box* find_box(uint32_t x, uint32_t y) {
    return find_box_at_origin(x & origin_mask, y & origin_mask);
}

Box* find_or_create_box(uint32_t x, uint32_t y) {
    Box* box = find_box(x, y);
    if (box != nullptr) {
        return box;
    }
    return create_box(x & origin_mask, y & origin_mask, box_hash_bucket(x, y));
}

Box* create_box(uint32_t origin_x, uint32_t origin_y, unsigned bucket) {
    // Comes first because it may throw: nothing has been linked yet, so the plane is unchanged
    // then.
    Box* box = take_box_record();
    // The record after it on the free list, which the next creation takes, was released a step
    // or more ago and is out of cache on a big plane: it is loaded now, with the load of its
    // successor, instead of stalling that creation.
    if (free_boxes != nullptr) {
        read_ahead(free_boxes);
        read_ahead(reinterpret_cast<const char*>(free_boxes) + 64);
    }
    // A reused record still holds its old links. Zeroing it also gives the new head of both lists
    // the null list_prev and hash_prev that release_box_at tests for.
    std::memset(static_cast<void*>(box), 0, sizeof(Box));
    box->list_next = box_list;
    if (box_list != nullptr) {
        box_list->list_prev = box;
    }
    box_list = box;
    box->hash_next = box_hash[bucket];
    if (box_hash[bucket] != nullptr) {
        box_hash[bucket]->hash_prev = box;
    }
    box_hash[bucket] = box;
    box->x = origin_x;
    box->y = origin_y;
    // Must precede the index insertion, which reads mirror_index: the memset left it 0, the value
    // that means no box.
    mirror_box_created(box);
    box_index_insert(origin_x, origin_y, box->mirror_index);
    ++box_count;
    return box;
}

void release_box(Box* box) {
    release_box_at(box->mirror_index);
}

// A null list_prev or hash_prev marks the head of its list, so the head pointer is moved instead
// of a predecessor's link.
void release_box_at(uint32_t mirror_index) {
    Box* const box = step_mirror.records[mirror_index];
    const Origin origin = origin_of(step_mirror, mirror_index);
    if (box->list_prev != nullptr) {
        box->list_prev->list_next = box->list_next;
    } else {
        box_list = box->list_next;
    }
    if (box->list_next != nullptr) {
        box->list_next->list_prev = box->list_prev;
    }
    if (box->hash_prev != nullptr) {
        box->hash_prev->hash_next = box->hash_next;
    } else {
        box_hash[box_hash_bucket(origin.x, origin.y)] = box->hash_next;
    }
    if (box->hash_next != nullptr) {
        box->hash_next->hash_prev = box->hash_prev;
    }
    box_index_remove(origin.x, origin.y, mirror_index);
    if (box->left != nullptr) {
        box->left->right = nullptr;
    }
    if (box->right != nullptr) {
        box->right->left = nullptr;
    }
    if (box->up != nullptr) {
        box->up->down = nullptr;
    }
    if (box->down != nullptr) {
        box->down->up = nullptr;
    }
    mirror_box_released(mirror_index);
    // list_next now serves the free list, so this has to follow the unlinking above. The last box
    // released is the first reused.
    box->list_next = free_boxes;
    free_boxes = box;
    --box_count;
}

int test_cell(uint32_t x, uint32_t y) {
    Box* box = find_box(x, y);
    return box != nullptr && (cell_word(box, y) & cell_bit(x, y)) != 0 ? 1 : 0;
}

// Returns 0 on success and 1 when the box could not be allocated, which has then been reported.
int set_cell(uint32_t x, uint32_t y) {
    Box* box = nullptr;
    try {
        box = find_or_create_box(x, y);
    } catch (const Exception& error) {
        report_allocation_failure(error);
        return 1;
    }
    box->empty_gens = 0;
    uint32_t& word = cell_word(box, y);
    if ((word & cell_bit(x, y)) == 0) {
        ++cell_count;
        word |= cell_bit(x, y);
    }
    // Noted even if the cell was already live, since empty_gens may have changed.
    note_box_edited(box);
    return 0;
}

// Only adds cells, never clears them. The count grows by the newly live ones: had 0b0011 and cells
// 0b0110 add 1.
void set_box_cells(Box* box, uint64_t cells) {
    box->empty_gens = 0;
    const uint64_t had = box_cells(box);
    cell_count += static_cast<uint32_t>(__builtin_popcountll(cells & ~had));
    box->cells[0] |= static_cast<uint32_t>(cells);
    box->cells[1] |= static_cast<uint32_t>(cells >> 32);
    note_box_edited(box);
}

// Never creates a box, and leaves one it empties in place for the step to release.
void clear_cell(uint32_t x, uint32_t y) {
    Box* box = find_box(x, y);
    if (box == nullptr) {
        return;
    }
    uint32_t& word = cell_word(box, y);
    if ((word & cell_bit(x, y)) != 0) {
        --cell_count;
        word &= ~cell_bit(x, y);
        note_box_edited(box);
    }
}

void report_allocation_failure(const Exception& error) {
    // send_command returns once the Stop command is handled, so that is done before the modal
    // message box opens.
    engine_ui().send_command(UiWindow::main, stop_command_id);
    const UiWindow owner = UiWindow::main;
    engine_ui().message_box(&owner, error.text, "Morvel", MessageIcon::exclamation);
}

}  // namespace morvel
