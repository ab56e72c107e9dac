#pragma once
// Whole-plane inspection for tests.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace morvel::testing {

using Cell = std::pair<uint32_t, uint32_t>;  // (x, y)

// Checks every structural invariant of the plane: box list and hash chains doubly linked and
// holding the same boxes exactly once, box_count right, origins distinct multiples of 8 in their
// buckets, neighbour links pointing to the right box and back, free records off both lists, every
// allocated record either in use or free, and (unless counts_may_be_set) all counts zero.
// Returns "" when all hold, otherwise what is wrong.
std::string check_plane(bool counts_may_be_set = false);

std::set<Cell> live_cells();
std::set<Cell> box_origins();

}  // namespace morvel::testing
