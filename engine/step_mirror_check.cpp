// The consistency check of the step's copy against the records, which the Debug build runs
// around every step and the engine's tests after every generation. It leaves the mirror as it
// found it (a scratch bit it sets in the marks is cleared again).

#include "engine/life_plane.h"
#include "engine/step_mirror.h"

namespace morvel {

// Checks the mirror from several sides and returns the first fault found as text, or an empty
// string when there is none. A walk pairs the creation order with the box list and compares each
// box's mirrored fields with its record; scans over the indices, the free stack, the two work
// lists, the order bitmap and the sentinel then find what the walk can't reach. The walk's box
// count carries over into the index scan, so the order of the two matters. The pending argument
// loosens only the checks on edits and cells: links, corners and origins must match in every
// state.
std::string step_mirror_fault(PendingEdits pending) {
    StepMirror& m = step_mirror;
    if (pending != PendingEdits::noted && m.edited_count != 0) {
        return "noted edits were not taken in";
    }
    // The list is the creation order backwards: walk both at once.
    const Box* listed = box_list;
    uint32_t in_use = 0;
    for (uint32_t i = m.order_size; i-- > 0;) {
        const uint32_t index = m.order[i];
        // A zero in the order is a gap without a box; it uses up no list entry.
        if (index == 0) {
            continue;
        }
        if (listed == nullptr) {
            return "the creation order holds more boxes than the list";
        }
        if (index != listed->mirror_index || m.records[index] != listed) {
            return "the creation order is not the reverse of the list";
        }
        // This also catches an index standing in two slots, since its one stored position can
        // equal only one i.
        if (m.order_position[index] != i) {
            return "a box's order position is wrong";
        }
        if (m.origins[index] != box_index_key(listed->x, listed->y)) {
            return "a box's origin in the mirror differs from the record";
        }
        const Box* links[4] = {listed->up, listed->down, listed->left, listed->right};
        const uint32_t mirrored[4] = {m.up[index], m.down[index], m.left[index], m.right[index]};
        for (unsigned k = 0; k < 4; ++k) {
            // Index 0 means no neighbour, so it must pair with a null link in the record.
            const Box* linked = mirrored[k] == 0 ? nullptr : m.records[mirrored[k]];
            if (links[k] != linked) {
                return "a mirror link differs from the record's link";
            }
        }
        const Corners corners = corners_of(m, index);
        const Corners& kept = m.corners[index];
        if (kept.up_left != corners.up_left || kept.up_right != corners.up_right ||
            kept.down_left != corners.down_left || kept.down_right != corners.down_right) {
            return "a box's corners differ from its links";
        }
        if (m.missing[index] != missing_links(m, index)) {
            return "a box's missing links are out of date";
        }
        // An edited box may differ from its record until the edit is taken in, and with
        // records_behind no box's cells are compared.
        if ((m.marks[index] & edited_mark) == 0 && pending != PendingEdits::records_behind) {
            if (m.cells[index] != box_cells(listed)) {
                return "mirror cells differ from the record";
            }
            if (m.empty_steps[index] != listed->empty_gens) {
                return "mirror empty steps differ from the record";
            }
            // While edits are noted, old cells may differ from the record, but only where they
            // also differ from the mirror's present cells. With present cells 5, old cells 3
            // passes whatever the record holds; old cells 5 must match it.
            const bool stored_anyway =
                pending == PendingEdits::noted && m.old_cells[index] != m.cells[index];
            if (m.old_cells[index] != box_old_cells(listed) && !stored_anyway) {
                return "mirror old cells differ from the record";
            }
        }
        // This uses the mirror's own cells, so it holds with records_behind too.
        if ((m.marks[index] & edited_mark) == 0 && (m.marks[index] & linking_mark) == 0 &&
            mirror_box_lacks_neighbour(m, index, m.cells[index])) {
            return "a box that lacks a link is not on the link list";
        }
        ++in_use;
        listed = listed->list_next;
    }
    if (listed != nullptr) {
        return "the creation order misses boxes of the list";
    }
    uint32_t marked_linking = 0;
    uint32_t marked_edited = 0;
    // Runs to the capacity, not just to the indices handed out, to find records left beyond them.
    for (uint32_t index = 1; index < m.capacity; ++index) {
        if (index > m.used && m.records[index] != nullptr) {
            return "a box beyond the indices handed out";
        }
        // Takes off what the walk counted. A record the walk never met wraps the unsigned count
        // below zero, which still shows as nonzero.
        in_use -= m.records[index] != nullptr ? 1 : 0;
        marked_linking += (m.marks[index] & linking_mark) != 0 ? 1 : 0;
        marked_edited += (m.marks[index] & edited_mark) != 0 ? 1 : 0;
        if ((m.marks[index] & (linked_right_mark | linked_down_mark)) != 0) {
            return "a mark of the link pass was left set";
        }
    }
    if (in_use != 0) {
        return "records in use in the mirror differ from the list";
    }
    uint32_t free_indices = 0;
    // Free indices are chained through order_position, which holds a slot only for an index with a
    // box. The count bound ends a chain that loops: with 3 indices used it stops after 4 entries.
    for (uint32_t index = m.free_index; index != 0 && free_indices <= m.used;
         index = m.order_position[index]) {
        if (index > m.used || m.records[index] != nullptr) {
            return "the free stack holds an index in use";
        }
        ++free_indices;
    }
    // With 10 indices handed out and 3 free, box_count must be 7.
    if (free_indices != m.free_count || m.used - m.free_count != box_count) {
        return "the free stack does not hold every index without a box";
    }
    // Each list holds each marked index once: as many entries as marks, every entry marked and
    // none twice (found with a scratch bit of the marks, cleared again afterwards).
    if (marked_linking != m.link_count || marked_edited != m.edited_count) {
        return "the link or edited list does not match the marks";
    }
    const auto once_each = [&m](const uint32_t* entries, uint32_t count, uint8_t mark) {
        // No real mark may use this bit, because the second loop would erase it.
        constexpr uint8_t seen = 0x80;
        bool once = true;
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t& marks = m.marks[entries[i]];
            // No early exit on a fault: every entry gets the bit, and the second loop clears them
            // all.
            once = once && (marks & mark) != 0 && (marks & seen) == 0;
            marks |= seen;
        }
        for (uint32_t i = 0; i < count; ++i) {
            m.marks[entries[i]] &= static_cast<uint8_t>(~seen);
        }
        return once;
    };
    if (!once_each(m.visits, m.link_count, linking_mark)) {
        return "the link list holds an unmarked box or one box twice";
    }
    if (!once_each(m.edited, m.edited_count, edited_mark)) {
        return "the edited list holds an unmarked box or one box twice";
    }
    for (uint32_t word = 0; m.capacity != 0 && word < order_bit_words(m.capacity); ++word) {
        if (m.order_bits[word] != 0) {
            return "the order bitmap is not clear";
        }
    }
    // A missing link has index 0, so anything read through one comes from this entry and must be
    // zero. With capacity 0 there is no entry to read.
    if (m.capacity != 0 &&
        (m.cells[0] != 0 || m.up[0] != 0 || m.down[0] != 0 || m.left[0] != 0 || m.right[0] != 0 ||
         m.marks[0] != 0 || m.corners[0].up_left != 0 || m.corners[0].up_right != 0 ||
         m.corners[0].down_left != 0 || m.corners[0].down_right != 0)) {
        return "the empty sentinel is not empty";
    }
    return "";
}

}  // namespace morvel
