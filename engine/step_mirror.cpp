#include "engine/step_mirror.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>

#include "engine/box_index.h"
#include "engine/read_ahead.h"

namespace morvel {

StepMirror step_mirror;

namespace {

// The arrays are mappings of their own rather than heap blocks. Growing one moves its pages
// (mremap) instead of copying them, so that no array is ever held twice, and the room beyond the
// boxes in use stays untouched pages that the process does not hold: on a 4096 x 4096 soup the
// copy is about 78 bytes a box in use, where heap blocks grown by a quarter held up to a quarter
// more and left the heap fragmented by the blocks they replaced.
constexpr std::size_t page_bytes = 4096;

std::size_t mapped_bytes(std::size_t element_bytes, uint32_t count) {
    return (element_bytes * count + page_bytes - 1) / page_bytes * page_bytes;
}

// Replaces `array`, which has room for `old_count` elements, by one of `new_count` elements
// holding the same ones and zeros after them; false (and `array` unchanged) when the memory
// cannot be had.
template <typename T>
bool grow(T*& array, uint32_t old_count, uint32_t new_count) {
    const std::size_t old_bytes = array == nullptr ? 0 : mapped_bytes(sizeof(T), old_count);
    const std::size_t new_bytes = mapped_bytes(sizeof(T), new_count);
    if (new_bytes == old_bytes) {
        return true;
    }
    // Fresh anonymous pages read as zeros.
    void* larger = old_bytes == 0 ? mmap(nullptr, new_bytes, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                  : mremap(array, old_bytes, new_bytes, MREMAP_MAYMOVE);
    if (larger == MAP_FAILED) {
        return false;
    }
    array = static_cast<T*>(larger);
    return true;
}

template <typename T>
void shrink_back(T*& array, uint32_t new_count, uint32_t old_count) {
    const std::size_t old_bytes = mapped_bytes(sizeof(T), old_count);
    const std::size_t new_bytes = mapped_bytes(sizeof(T), new_count);
    if (old_bytes == 0) {
        munmap(array, new_bytes);
        array = nullptr;
    } else if (new_bytes != old_bytes) {
        void* const kept = mremap(array, new_bytes, old_bytes, 0);
        array = kept == MAP_FAILED ? array : static_cast<T*>(kept);
    }
}

template <typename T>
void unmap(T*& array, uint32_t count) {
    if (array != nullptr) {
        munmap(array, mapped_bytes(sizeof(T), count));
        array = nullptr;
    }
}

// Calls f on every array of the mirror.
template <typename F>
void for_each_array(StepMirror& m, F&& f) {
    f(m.cells);
    f(m.old_cells);
    f(m.empty_steps);
    f(m.up);
    f(m.down);
    f(m.left);
    f(m.right);
    f(m.corners);
    f(m.missing);
    f(m.records);
    f(m.origins);
    f(m.order_position);
    f(m.marks);
    f(m.edited);
    f(m.visits);
    f(m.order);
}

// Clears the neighbour's link back to a released box.
void unlink_neighbour(uint32_t* back, uint32_t neighbour, uint32_t released) {
    if (back[neighbour] == released) {
        back[neighbour] = 0;
    }
}

// Puts a box in use on the link list when it lacks a link and is not listed yet.
void list_if_lacking(StepMirror& m, uint32_t index) {
    if (m.records[index] != nullptr && (m.marks[index] & linking_mark) == 0 &&
        mirror_box_lacks_neighbour(m, index, m.cells[index])) {
        m.marks[index] |= linking_mark;
        m.visits[m.link_count++] = index;
    }
}

// The same for a box linked to another, which is in use.
void list_linked_if_lacking(StepMirror& m, uint32_t index) {
    if ((m.marks[index] & linking_mark) == 0 &&
        mirror_box_lacks_neighbour(m, index, m.cells[index])) {
        m.marks[index] |= linking_mark;
        m.visits[m.link_count++] = index;
    }
}

// Puts up to `width` indices into list order by counting, for each, the indices standing after
// it: `width` comparisons per index in a few vector instructions and no branch, where a sort's
// comparisons of positions mispredict about every other time. The empty lanes hold position 0,
// which stands after none; an index is read back from its position, so the list is not copied.
template <uint32_t width>
void rank_into_list_order(const StepMirror& m, uint32_t* indices, uint32_t count) {
    // Signed keys, which SSE2 compares (positions stay below 2^31, the indices' own bound).
    int32_t key[width] = {};
    for (uint32_t i = 0; i < count; ++i) {
        key[i] = static_cast<int32_t>(m.order_position[indices[i]]);
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t rank = 0;
        for (uint32_t j = 0; j < width; ++j) {
            rank += key[j] > key[i] ? 1 : 0;
        }
        indices[rank] = m.order[key[i]];
    }
}

}  // namespace

bool reserve_mirror_indices(uint32_t last_index) {
    StepMirror& m = step_mirror;
    if (last_index + 3 < m.capacity) {
        return true;
    }
    // A quarter more each time. Growing costs no copy, so the step is small for the spare room
    // of pages mapped in advance, which are not held until written.
    // Room for a group of four indices beyond the last: the next-state pass walks whole groups.
    const uint32_t wanted = std::max({last_index + 4, m.capacity + m.capacity / 4, 256u});
    const uint32_t capacity = (wanted + 63) / 64 * 64;
    const uint32_t old_words = m.capacity == 0 ? 0 : order_bit_words(m.capacity);
    unsigned grown = 0;
    bool complete = true;
    for_each_array(m, [&](auto*& array) {
        complete = complete && grow(array, m.capacity, capacity);
        grown += complete ? 1 : 0;
    });
    complete = complete && grow(m.order_bits, old_words, order_bit_words(capacity));
    if (!complete) {
        // The arrays grown before the one that could not grow shrink back in place, which
        // cannot fail, so that every array keeps the size the capacity gives.
        unsigned shrunk = 0;
        for_each_array(m, [&](auto*& array) {
            if (shrunk++ < grown) {
                shrink_back(array, capacity, m.capacity);
            }
        });
        return false;
    }
    m.capacity = capacity;
    return true;
}

void mirror_box_created(Box* box) {
    StepMirror& m = step_mirror;
    if (m.order_size == m.capacity) {
        compact_mirror_order();  // boxes in use never outnumber the records allocated
    }
    uint32_t index = m.free_index;
    if (index != 0) {
        m.free_index = m.order_position[index];
        --m.free_count;
    } else {
        index = ++m.used;  // below the capacity, which exceeds the records allocated
    }
    box->mirror_index = index;
    // The marks stay: the index may still stand on the edited or the link list, which then
    // covers the new box as well.
    m.cells[index] = 0;
    m.old_cells[index] = 0;
    m.empty_steps[index] = 0;
    m.up[index] = m.down[index] = m.left[index] = m.right[index] = 0;
    m.corners[index] = Corners{};
    m.missing[index] = 0xFF;
    m.records[index] = box;
    m.origins[index] = box_index_key(box->x, box->y);
    m.order_position[index] = m.order_size;
    m.order[m.order_size++] = index;
}

void mirror_box_released(uint32_t index) {
    StepMirror& m = step_mirror;
    m.order[m.order_position[index]] = 0;
    ++m.holes;
    m.records[index] = nullptr;
    m.order_position[index] = m.free_index;
    m.free_index = index;
    ++m.free_count;
    const uint32_t up = m.up[index];
    const uint32_t down = m.down[index];
    const uint32_t left = m.left[index];
    const uint32_t right = m.right[index];
    // Each lost link as the missing links it makes: on the neighbour that linked here, and on
    // that neighbour's side neighbours, whose way to a corner box it was. Those are the box's own
    // corners (the side neighbours of its upper and lower neighbours), read from its entry instead
    // of from four other boxes'.
    const Corners reached = m.corners[index];
    struct Lost {
        uint32_t box;
        uint8_t links;
    };
    const Lost lost[8] = {
        {up, down_bit},
        {reached.up_right, left_down_bit},
        {reached.up_left, right_down_bit},
        {down, up_bit},
        {reached.down_right, left_up_bit},
        {reached.down_left, right_up_bit},
        {left, right_bit | right_up_bit | right_down_bit},
        {right, left_bit | left_up_bit | left_down_bit},
    };
    if (up != 0) {
        unlink_neighbour(m.down, up, index);
    }
    if (down != 0) {
        unlink_neighbour(m.up, down, index);
    }
    if (left != 0) {
        unlink_neighbour(m.right, left, index);
    }
    if (right != 0) {
        unlink_neighbour(m.left, right, index);
    }
    m.up[index] = m.down[index] = m.left[index] = m.right[index] = 0;
    m.corners[index] = Corners{};
    // The corners reached through a lost link: the lower corners of the upper neighbour, the
    // upper ones of the lower neighbour, and the corners that the boxes above and below the side
    // neighbours reached through them. A missing neighbour is the sentinel, whose corners are
    // written here too and cleared again.
    Corners* const corners = m.corners;
    corners[up].down_left = corners[up].down_right = 0;
    corners[down].up_left = corners[down].up_right = 0;
    corners[m.up[left]].down_right = 0;
    corners[m.down[left]].up_right = 0;
    corners[m.up[right]].down_left = 0;
    corners[m.down[right]].up_left = 0;
    corners[0] = Corners{};
    for (const Lost& each : lost) {
        if (each.box != 0) {
            m.missing[each.box] |= each.links;
            list_linked_if_lacking(m, each.box);
        }
    }
}

void mirror_boxes_linked_vertically(uint32_t upper, uint32_t lower) {
    StepMirror& m = step_mirror;
    // The link itself, and the corners it opens to the side neighbours of both boxes.
    m.missing[upper] &= static_cast<uint8_t>(~down_bit);
    m.missing[lower] &= static_cast<uint8_t>(~up_bit);
    m.corners[lower].up_left = m.left[upper];
    m.corners[lower].up_right = m.right[upper];
    m.corners[upper].down_left = m.left[lower];
    m.corners[upper].down_right = m.right[lower];
    const uint32_t reaching[4] = {m.right[upper], m.left[upper], m.right[lower], m.left[lower]};
    const uint8_t opened[4] = {left_down_bit, right_down_bit, left_up_bit, right_up_bit};
    for (unsigned k = 0; k < 4; ++k) {
        if (reaching[k] != 0) {
            m.missing[reaching[k]] &= static_cast<uint8_t>(~opened[k]);
        }
    }
}

void mirror_boxes_linked_sideways(uint32_t left_box, uint32_t right_box) {
    StepMirror& m = step_mirror;
    // The link itself, and the corners now reached through it, as far as their links exist.
    const uint8_t right_side = right_bit | right_up_bit | right_down_bit;
    m.missing[left_box] = static_cast<uint8_t>((m.missing[left_box] & ~right_side) |
                                               (m.up[right_box] == 0 ? right_up_bit : 0) |
                                               (m.down[right_box] == 0 ? right_down_bit : 0));
    const uint8_t left_side = left_bit | left_up_bit | left_down_bit;
    m.missing[right_box] = static_cast<uint8_t>((m.missing[right_box] & ~left_side) |
                                                (m.up[left_box] == 0 ? left_up_bit : 0) |
                                                (m.down[left_box] == 0 ? left_down_bit : 0));
    // The boxes above and below either box reach the other as a corner now (a missing one is
    // the sentinel, whose corners are cleared again).
    m.corners[m.down[left_box]].up_right = right_box;
    m.corners[m.up[left_box]].down_right = right_box;
    m.corners[m.down[right_box]].up_left = left_box;
    m.corners[m.up[right_box]].down_left = left_box;
    m.corners[0] = Corners{};
}

void take_noted_edits() {
    if (step_mirror.edited_count == 0) {
        return;  // most steps of a run
    }
    // A copy of the mirror, which the byte stores into the marks cannot change (unlike the
    // global, whose pointers and counts would be loaded again after each); the records are read
    // ahead, since after a bulk edit thousands of them are out of cache.
    StepMirror m = step_mirror;
    constexpr uint32_t ahead = 8;
    for (uint32_t i = 0; i < m.edited_count; ++i) {
        if (i + ahead < m.edited_count) {
            read_ahead(m.records[m.edited[i + ahead]]);
        }
        const uint32_t index = m.edited[i];
        m.marks[index] &= static_cast<uint8_t>(~edited_mark);
        const Box* box = m.records[index];
        if (box == nullptr) {
            continue;  // released since
        }
        m.cells[index] = box_cells(box);
        m.old_cells[index] = box_old_cells(box);
        m.empty_steps[index] = box->empty_gens;
        list_if_lacking(m, index);
    }
    step_mirror.link_count = m.link_count;
    step_mirror.edited_count = 0;
}

void note_box_edited(Box* box) {
    StepMirror& m = step_mirror;
    const uint32_t index = box->mirror_index;
    if ((m.marks[index] & edited_mark) == 0) {
        m.marks[index] |= edited_mark;
        m.edited[m.edited_count++] = index;
    }
}

void renumber_mirror() {
    StepMirror& m = step_mirror;
    uint32_t* const new_index = m.edited;  // free while no edit waits
    new_index[0] = 0;
    uint32_t kept = 0;
    for (uint32_t index = 1; index <= m.used; ++index) {
        new_index[index] = m.records[index] != nullptr ? ++kept : 0;
    }
    // Entries move down only (a box's new index is at most its old one), so walking upwards
    // reads every entry before it can be overwritten.
    for (uint32_t index = 1; index <= m.used; ++index) {
        Box* const box = m.records[index];
        if (box == nullptr) {
            continue;
        }
        const uint32_t to = new_index[index];
        m.cells[to] = m.cells[index];
        m.old_cells[to] = m.old_cells[index];
        m.empty_steps[to] = m.empty_steps[index];
        m.up[to] = new_index[m.up[index]];
        m.down[to] = new_index[m.down[index]];
        m.left[to] = new_index[m.left[index]];
        m.right[to] = new_index[m.right[index]];
        const Corners& corners = m.corners[index];
        m.corners[to] = {new_index[corners.up_left], new_index[corners.up_right],
                         new_index[corners.down_left], new_index[corners.down_right]};
        m.missing[to] = m.missing[index];
        m.marks[to] = m.marks[index];
        m.records[to] = box;
        m.origins[to] = m.origins[index];
        box->mirror_index = to;
    }
    for (uint32_t index = kept + 1; index <= m.used; ++index) {
        m.cells[index] = m.old_cells[index] = 0;
        m.up[index] = m.down[index] = m.left[index] = m.right[index] = 0;
        m.corners[index] = Corners{};
        m.records[index] = nullptr;
        m.marks[index] = 0;
    }
    for (uint32_t i = 0; i < m.order_size; ++i) {
        m.order[i] = new_index[m.order[i]];
    }
    box_index_renumber(new_index);
    compact_mirror_order();
    // Entries of boxes released since they were listed are dropped.
    uint32_t listed = 0;
    for (uint32_t i = 0; i < m.link_count; ++i) {
        const uint32_t index = new_index[m.visits[i]];
        if (index != 0) {
            m.visits[listed++] = index;
        }
    }
    m.link_count = listed;
    m.used = kept;
    m.free_index = 0;
    m.free_count = 0;
}

void compact_mirror_order() {
    StepMirror& m = step_mirror;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m.order_size; ++i) {
        const uint32_t index = m.order[i];
        if (index != 0) {
            m.order_position[index] = kept;
            m.order[kept++] = index;
        }
    }
    m.order_size = kept;
    m.holes = 0;
}

void sort_into_list_order(uint32_t* indices, uint32_t count) {
    StepMirror& m = step_mirror;
    const uint32_t* position = m.order_position;
    if (count < 2) {
        return;
    }
    if (count <= 16) {
        rank_into_list_order<16>(m, indices, count);
        return;
    }
    if (count <= 32) {
        rank_into_list_order<32>(m, indices, count);
        return;
    }
    // The list order is the creation order backwards, and order positions are unique: mark each
    // box's position in a bitmap and read the bitmap from the top. No comparison to mispredict,
    // and a pass of order_size / 64 words.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = position[indices[i]];
        m.order_bits[at >> 6] |= uint64_t{1} << (at & 63);
    }
    uint32_t sorted = 0;
    for (uint32_t word = (m.order_size + 63) / 64; word-- > 0;) {
        uint64_t bits = m.order_bits[word];
        m.order_bits[word] = 0;
        while (bits != 0) {
            const unsigned top = 63 - static_cast<unsigned>(__builtin_clzll(bits));
            indices[sorted++] = m.order[word * 64 + top];
            bits &= ~(uint64_t{1} << top);
        }
    }
}

void release_mirror() {
    StepMirror& m = step_mirror;
    for_each_array(m, [&](auto*& array) { unmap(array, m.capacity); });
    unmap(m.order_bits, m.capacity == 0 ? 0 : order_bit_words(m.capacity));
    m = StepMirror{};
}

}  // namespace morvel
