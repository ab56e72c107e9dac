#pragma once
// Everything of the plane that an observer can see, copied out so that two runs can be compared
// generation by generation: the boxes in list order with all their fields and their links as
// origins, the free records in free-list order, the counters and the calls made to the user
// interface.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/tests/plane_checker.h"

namespace morvel::testing {

struct BoxSnapshot {
    uint32_t x;
    uint32_t y;
    uint32_t cells[2];
    uint32_t old_cells[2];
    uint32_t empty_gens;
    uint32_t counts[8];
    // Origins of the linked boxes; no_link where the link is null.
    Cell up;
    Cell down;
    Cell left;
    Cell right;
    Cell hash_next;

    bool operator==(const BoxSnapshot&) const = default;
};

// A record on the free list: the origin it held last and the cells, old cells and steps empty it
// was released with.
struct FreeRecordSnapshot {
    Cell origin;
    uint32_t cells[2];
    uint32_t old_cells[2];
    uint32_t empty_gens;

    bool operator==(const FreeRecordSnapshot&) const = default;
};

// Not the origin of any box, which is a multiple of 8.
constexpr Cell no_link{1, 1};

struct PlaneSnapshot {
    std::vector<BoxSnapshot> boxes;
    std::vector<FreeRecordSnapshot> free_records;  // in free-list order
    uint32_t generation_count;
    uint32_t box_count;
    uint32_t cell_count;
    uint32_t records_allocated;
    std::vector<std::string> ui_calls;
    std::string structure_fault;  // check_plane's verdict

    bool operator==(const PlaneSnapshot&) const = default;
};

PlaneSnapshot take_snapshot(const std::vector<std::string>& ui_calls);

// "" when equal, otherwise the first difference in words.
std::string first_difference(const PlaneSnapshot& expected, const PlaneSnapshot& actual);

}  // namespace morvel::testing
