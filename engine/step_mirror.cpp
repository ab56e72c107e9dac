#include "engine/step_mirror.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/life_plane.h"

namespace morvel {

StepMirror step_mirror;

namespace {

// Replaces `array` by one of `new_count` elements holding the old ones and zeros after them.
template <typename T>
T* grown(T* array, uint32_t old_count, uint32_t new_count) {
    const std::size_t bytes = (std::size_t{new_count} * sizeof(T) + 63) / 64 * 64;
    T* larger = static_cast<T*>(std::aligned_alloc(64, bytes));
    if (larger == nullptr) {
        return nullptr;
    }
    if (array != nullptr) {
        std::memcpy(static_cast<void*>(larger), array, std::size_t{old_count} * sizeof(T));
    }
    std::memset(static_cast<void*>(larger + old_count), 0,
                bytes - std::size_t{old_count} * sizeof(T));
    return larger;
}

// Calls f on every array of the mirror.
template <typename F>
void for_each_array(StepMirror& m, F&& f) {
    f(m.cells);
    f(m.next);
    f(m.up);
    f(m.down);
    f(m.left);
    f(m.right);
    f(m.records);
    f(m.order_position);
    f(m.visits);
    f(m.order);
}

// Clears the neighbour's link back to a released box.
void unlink_neighbour(uint32_t* back, uint32_t neighbour, uint32_t released) {
    if (back[neighbour] == released) {
        back[neighbour] = 0;
    }
}

}  // namespace

bool reserve_mirror_indices(uint32_t last_index) {
    StepMirror& m = step_mirror;
    if (last_index < m.capacity) {
        return true;
    }
    uint32_t capacity = m.capacity == 0 ? 256 : m.capacity;
    while (capacity <= last_index) {
        capacity *= 2;
    }
    // All arrays are made first and swapped in only when every one could be had.
    StepMirror larger = m;
    bool complete = true;
    for_each_array(larger, [&](auto*& array) {
        if (complete) {
            array = grown(array, m.capacity, capacity);
            complete = array != nullptr;
        } else {
            array = nullptr;
        }
    });
    if (!complete) {
        for_each_array(larger, [&](auto*& array) {
            std::free(array);
        });
        return false;
    }
    for_each_array(m, [](auto*& array) { std::free(array); });
    larger.capacity = capacity;
    m = larger;
    return true;
}

void mirror_box_created(Box* box) {
    StepMirror& m = step_mirror;
    if (m.order_size == m.capacity) {
        compact_mirror_order();  // boxes in use never outnumber the records allocated
    }
    const uint32_t index = box->mirror_index;
    m.cells[index] = 0;
    m.up[index] = m.down[index] = m.left[index] = m.right[index] = 0;
    m.records[index] = box;
    m.order_position[index] = m.order_size;
    m.order[m.order_size++] = index;
}

void mirror_box_released(Box* box) {
    StepMirror& m = step_mirror;
    const uint32_t index = box->mirror_index;
    m.order[m.order_position[index]] = 0;
    ++m.holes;
    m.records[index] = nullptr;
    if (m.up[index] != 0) {
        unlink_neighbour(m.down, m.up[index], index);
    }
    if (m.down[index] != 0) {
        unlink_neighbour(m.up, m.down[index], index);
    }
    if (m.left[index] != 0) {
        unlink_neighbour(m.right, m.left[index], index);
    }
    if (m.right[index] != 0) {
        unlink_neighbour(m.left, m.right[index], index);
    }
    m.up[index] = m.down[index] = m.left[index] = m.right[index] = 0;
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
    const uint32_t* position = step_mirror.order_position;
    std::sort(indices, indices + count,
              [position](uint32_t a, uint32_t b) { return position[a] > position[b]; });
}

void release_mirror() {
    StepMirror& m = step_mirror;
    for_each_array(m, [](auto*& array) { std::free(array); });
    m = StepMirror{};
}

std::string step_mirror_fault() {
    const StepMirror& m = step_mirror;
    // The list is the creation order backwards: walk both at once.
    const Box* listed = box_list;
    uint32_t in_use = 0;
    for (uint32_t i = m.order_size; i-- > 0;) {
        const uint32_t index = m.order[i];
        if (index == 0) {
            continue;
        }
        if (listed == nullptr) {
            return "the creation order holds more boxes than the list";
        }
        if (index != listed->mirror_index || m.records[index] != listed) {
            return "the creation order is not the reverse of the list";
        }
        if (m.order_position[index] != i) {
            return "a box's order position is wrong";
        }
        if (m.cells[index] != box_cells(listed)) {
            return "mirror cells differ from the record";
        }
        const Box* links[4] = {listed->up, listed->down, listed->left, listed->right};
        const uint32_t mirrored[4] = {m.up[index], m.down[index], m.left[index], m.right[index]};
        for (unsigned k = 0; k < 4; ++k) {
            const Box* linked = mirrored[k] == 0 ? nullptr : m.records[mirrored[k]];
            if (links[k] != linked) {
                return "a mirror link differs from the record's link";
            }
        }
        ++in_use;
        listed = listed->list_next;
    }
    if (listed != nullptr) {
        return "the creation order misses boxes of the list";
    }
    for (uint32_t index = 1; index < m.capacity; ++index) {
        in_use -= m.records[index] != nullptr ? 1 : 0;
    }
    if (in_use != 0) {
        return "records in use in the mirror differ from the list";
    }
    if (m.capacity != 0 &&
        (m.cells[0] != 0 || m.up[0] != 0 || m.down[0] != 0 || m.left[0] != 0 || m.right[0] != 0)) {
        return "the empty sentinel is not empty";
    }
    return "";
}

}  // namespace morvel
