/*
 * Copies the engine's global plane into a plain value and puts the first mismatch between two such
 * values into words. take_snapshot walks the box list and the free list, turning pointers into
 * origins, then adds the counters, the given user-interface calls and the verdict of check_plane.
 * first_difference goes from structure through boxes and free records to counters and calls, and
 * stops at the first mismatch.
 */
#include "engine/tests/plane_snapshot.h"

#include <sstream>

#include "engine/box_records.h"
#include "engine/life_plane.h"

namespace morvel::testing {

namespace {

// Origins take the place of pointers because records may lie at different addresses in two runs
// whose planes are otherwise equal.
Cell origin_of(const Box* box) {
    return box == nullptr ? no_link : Cell{box->x, box->y};
}

std::string describe(const BoxSnapshot& box) {
    std::ostringstream text;
    // The number base stays set in a stream until changed, so each switch to hex for cell words
    // needs a switch back to decimal for what follows.
    text << std::hex << "box (" << std::dec << box.x << ", " << box.y << ") cells " << std::hex
         << box.cells[0] << ' ' << box.cells[1] << " old " << box.old_cells[0] << ' '
         << box.old_cells[1] << std::dec << " empty_gens " << box.empty_gens << " links up ("
         << box.up.first << ", " << box.up.second << ") down (" << box.down.first << ", "
         << box.down.second << ") left (" << box.left.first << ", " << box.left.second
         << ") right (" << box.right.first << ", " << box.right.second << ") hash_next ("
         << box.hash_next.first << ", " << box.hash_next.second << ")";
    // Counts are zero between steps, so one remark is enough and the values are not printed.
    for (uint32_t count : box.counts) {
        if (count != 0) {
            text << " counts not zero";
            break;
        }
    }
    return text.str();
}

}  // namespace

// Call it between steps: check_plane runs with its default argument and reports counts that are
// not zero as a fault.
PlaneSnapshot take_snapshot(const std::vector<std::string>& ui_calls) {
    PlaneSnapshot snapshot{};
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        BoxSnapshot copy{};
        copy.x = box->x;
        copy.y = box->y;
        for (unsigned w = 0; w < 2; ++w) {
            copy.cells[w] = box->cells[w];
            copy.old_cells[w] = box->old_cells[w];
        }
        copy.empty_gens = box->empty_gens;
        for (unsigned r = 0; r < 8; ++r) {
            copy.counts[r] = box->counts[r];
        }
        copy.up = origin_of(box->up);
        copy.down = origin_of(box->down);
        copy.left = origin_of(box->left);
        copy.right = origin_of(box->right);
        copy.hash_next = origin_of(box->hash_next);
        snapshot.boxes.push_back(copy);
        // A list that loops would never reach null. With box_count 3 the walk ends once five boxes
        // are copied, so a list that is too long still shows as longer.
        if (snapshot.boxes.size() > box_count + 1) {
            break;  // a broken list; structure_fault says so
        }
    }
    // Free records are chained through list_next, like the boxes in use. Their neighbour links and
    // counts are not copied, so differences there do not matter.
    for (const Box* record = free_boxes; record != nullptr; record = record->list_next) {
        snapshot.free_records.push_back({origin_of(record),
                                         {record->cells[0], record->cells[1]},
                                         {record->old_cells[0], record->old_cells[1]},
                                         record->empty_gens});
        // The same guard against a loop: with 5 records allocated, the walk ends at the sixth
        // copy.
        if (snapshot.free_records.size() > box_records_allocated()) {
            break;
        }
    }
    snapshot.generation_count = generation_count;
    snapshot.box_count = box_count;
    snapshot.cell_count = cell_count;
    snapshot.records_allocated = box_records_allocated();
    snapshot.ui_calls = ui_calls;
    snapshot.structure_fault = check_plane();
    return snapshot;
}

// Covers each field of PlaneSnapshot, so "" agrees with operator==. A new field enters the
// defaulted operator== by itself but has to be added here by hand.
std::string first_difference(const PlaneSnapshot& expected, const PlaneSnapshot& actual) {
    std::ostringstream text;
    // Checked first because the lists of a broken plane may be cut short. Two equal faults do not
    // end the comparison.
    if (expected.structure_fault != actual.structure_fault) {
        return "structure: expected \"" + expected.structure_fault + "\", got \"" +
               actual.structure_fault + "\"";
    }
    // The shared positions come before the sizes, so that a box missing early is named. If the
    // second of five boxes is missing, the report describes list position 1 instead of only saying
    // 5 against 4.
    const std::size_t common = std::min(expected.boxes.size(), actual.boxes.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!(expected.boxes[i] == actual.boxes[i])) {
            text << "list position " << i << ": expected " << describe(expected.boxes[i])
                 << ", got " << describe(actual.boxes[i]);
            return text.str();
        }
    }
    if (expected.boxes.size() != actual.boxes.size()) {
        text << "expected " << expected.boxes.size() << " boxes listed, got "
             << actual.boxes.size();
        return text.str();
    }
    // Equal sizes are needed before the loop below, which uses one index for both lists.
    if (expected.free_records.size() != actual.free_records.size()) {
        text << "free records differ: expected " << expected.free_records.size() << ", got "
             << actual.free_records.size();
        return text.str();
    }
    for (std::size_t i = 0; i < expected.free_records.size(); ++i) {
        const FreeRecordSnapshot& want = expected.free_records[i];
        const FreeRecordSnapshot& got = actual.free_records[i];
        if (!(want == got)) {
            text << "free record " << i << ": expected (" << want.origin.first << ", "
                 << want.origin.second << ") cells " << std::hex << want.cells[0] << ' '
                 << want.cells[1] << " old " << want.old_cells[0] << ' ' << want.old_cells[1]
                 << std::dec << " empty_gens " << want.empty_gens << ", got (" << got.origin.first
                 << ", " << got.origin.second << ") cells " << std::hex << got.cells[0] << ' '
                 << got.cells[1] << " old " << got.old_cells[0] << ' ' << got.old_cells[1]
                 << std::dec << " empty_gens " << got.empty_gens;
            return text.str();
        }
    }
    if (expected.generation_count != actual.generation_count ||
        expected.box_count != actual.box_count || expected.cell_count != actual.cell_count ||
        expected.records_allocated != actual.records_allocated) {
        text << "counters (generation, boxes, cells, records): expected "
             << expected.generation_count << ' ' << expected.box_count << ' '
             << expected.cell_count << ' ' << expected.records_allocated << ", got "
             << actual.generation_count << ' ' << actual.box_count << ' ' << actual.cell_count
             << ' ' << actual.records_allocated;
        return text.str();
    }
    // Only the numbers of calls are reported, so two equal numbers here mean that the texts or
    // their order differ.
    if (expected.ui_calls != actual.ui_calls) {
        text << "user-interface calls differ: expected " << expected.ui_calls.size()
             << " calls, got " << actual.ui_calls.size();
        return text.str();
    }
    return "";
}

}  // namespace morvel::testing
