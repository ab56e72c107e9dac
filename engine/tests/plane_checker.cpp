/*
 * Walks the engine's global box structures without changing them and reports the first
 * inconsistency as text. The box list is checked first, because the set of records gathered from
 * it is what the hash chains, box index, neighbour links and free list are then compared with. Two
 * further walks of the same list turn the plane into ordered sets, which tests can compare
 * regardless of creation order.
 */
#include "engine/tests/plane_checker.h"

#include <sstream>

#include "engine/box_records.h"
#include "engine/life_plane.h"

namespace morvel::testing {

namespace {

std::string describe(const Box* box) {
    std::ostringstream text;
    text << "box (" << box->x << ", " << box->y << ")";
    return text.str();
}

// Checks one neighbour link: it is null, or it points to the box in use at `x`, `y` whose
// opposite link points back.
std::string check_link(const Box* box, const Box* link, Box* Box::*opposite, uint32_t x, uint32_t y,
                       const std::set<const Box*>& in_use, const char* side) {
    // A missing link is accepted even where a neighbour exists; if that neighbour links here, its
    // own check reports the one-sided pair.
    if (link == nullptr) {
        return "";
    }
    // Membership is tested by address alone, before any field of the linked record is read.
    if (in_use.count(link) == 0) {
        return describe(box) + ": " + side + " link to a record not in use";
    }
    if (link->x != x || link->y != y) {
        return describe(box) + ": " + side + " link to " + describe(link);
    }
    if (link->*opposite != box) {
        return describe(box) + ": " + side + " neighbour does not link back";
    }
    return "";
}

}  // namespace

// Returns an empty string when everything agrees. Pass true to skip the test that each box's
// counts are zero.
std::string check_plane(bool counts_may_be_set) {
    std::set<const Box*> in_use;
    std::set<Cell> origins;
    const Box* previous = nullptr;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        // Stops an overlong walk early. One box too many still passes here: with box_count 2 and
        // three boxes the sizes seen are 0, 1 and 2, and the comparison after the loop catches it.
        if (in_use.size() > box_count) {
            return "box list longer than box_count";
        }
        // For the head, previous is null, so the first box must have no predecessor.
        if (box->list_prev != previous) {
            return describe(box) + ": list_prev wrong";
        }
        if ((box->x & 7) != 0 || (box->y & 7) != 0) {
            return describe(box) + ": origin not a multiple of 8";
        }
        if (!in_use.insert(box).second) {
            return describe(box) + ": on the box list twice";
        }
        if (!origins.insert({box->x, box->y}).second) {
            return describe(box) + ": two boxes with this origin";
        }
        if (!counts_may_be_set) {
            for (uint32_t count : box->counts) {
                if (count != 0) {
                    return describe(box) + ": counts not zero between steps";
                }
            }
        }
        previous = box;
    }
    if (in_use.size() != box_count) {
        return "box_count " + std::to_string(box_count) + " but " + std::to_string(in_use.size()) +
               " boxes listed";
    }

    std::size_t chained = 0;
    for (unsigned bucket = 0; bucket < box_hash_size; ++bucket) {
        const Box* previous_in_chain = nullptr;
        for (const Box* box = box_hash[bucket]; box != nullptr; box = box->hash_next) {
            // The total runs across all buckets, so a chain that loops ends here instead of
            // running forever.
            if (++chained > in_use.size()) {
                return "hash chains hold more entries than boxes in use";
            }
            if (in_use.count(box) == 0) {
                return "hash chain " + std::to_string(bucket) + " holds a record not in use";
            }
            if (box->hash_prev != previous_in_chain) {
                return describe(box) + ": hash_prev wrong";
            }
            if (box_hash_bucket(box->x, box->y) != bucket) {
                return describe(box) + ": in the wrong bucket";
            }
            previous_in_chain = box;
        }
    }
    // No box can pass the checks above twice, so equal totals mean that every listed box is
    // chained.
    if (chained != in_use.size()) {
        return "hash chains hold " + std::to_string(chained) + " entries for " +
               std::to_string(in_use.size()) + " boxes";
    }

    // Catches surplus index entries, which the lookups of listed boxes below would not meet.
    if (box_index.count != in_use.size()) {
        return "the box index holds " + std::to_string(box_index.count) + " boxes for " +
               std::to_string(in_use.size());
    }
    for (const Box* box : in_use) {
        if (box_index_find(box->x, box->y) != box->mirror_index) {
            return describe(box) + ": not found through the box index";
        }
    }

    // Coordinates wrap as unsigned 32-bit values, so the right neighbour of a box at x 0xFFFFFFF8
    // is expected at x 0.
    for (const Box* box : in_use) {
        for (const std::string& fault :
             {check_link(box, box->up, &Box::down, box->x, box->y - 8, in_use, "up"),
              check_link(box, box->down, &Box::up, box->x, box->y + 8, in_use, "down"),
              check_link(box, box->left, &Box::right, box->x - 8, box->y, in_use, "left"),
              check_link(box, box->right, &Box::left, box->x + 8, box->y, in_use, "right")}) {
            if (!fault.empty()) {
                return fault;
            }
        }
    }

    std::size_t free_records = 0;
    for (const Box* record = free_boxes; record != nullptr; record = record->list_next) {
        // Free records are chained through list_next as well; the bound ends the walk if that
        // chain loops.
        if (++free_records > box_records_allocated()) {
            return "free list longer than the records allocated";
        }
        if (in_use.count(record) != 0) {
            return "a record in use is on the free list";
        }
    }
    // Each allocated record must be either in use or free, so a record lost from both lists shows
    // up here.
    if (free_records + in_use.size() != box_records_allocated()) {
        return std::to_string(box_records_allocated()) + " records allocated but " +
               std::to_string(in_use.size()) + " in use and " + std::to_string(free_records) +
               " free";
    }
    return "";
}

std::set<Cell> live_cells() {
    std::set<Cell> cells;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        for (unsigned r = 0; r < 8; ++r) {
            for (unsigned c = 0; c < 8; ++c) {
                if (box_test_bit(box, c, r) != 0) {
                    // The origin is a multiple of 8, so adding at most 7 cannot wrap: 0xFFFFFFF8 +
                    // 7 is 0xFFFFFFFF.
                    cells.insert({box->x + c, box->y + r});
                }
            }
        }
    }
    return cells;
}

// Boxes without live cells are included, unlike in live_cells, where they leave no trace.
std::set<Cell> box_origins() {
    std::set<Cell> origins;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        origins.insert({box->x, box->y});
    }
    return origins;
}

}  // namespace morvel::testing
