#include "engine/generation_step.h"

#include <vector>

#include "engine/tests/plane_checker.h"
#include "engine/tests/plane_fixture.h"

namespace morvel::testing {
namespace {

using GenerationStepTest = PlaneTest;

constexpr uint32_t origin = 2100000000;  // a multiple of 8

struct BoxCountCase {
    const char* name;
    std::vector<Cell> cells;  // relative to (origin, origin)
    // box_count before the first step, then after each step; cell_count after each step.
    std::vector<uint32_t> box_counts;
    std::vector<uint32_t> cell_counts;
};

std::vector<uint32_t> repeated(std::initializer_list<std::pair<uint32_t, int>> runs) {
    std::vector<uint32_t> values;
    for (auto [value, times] : runs) {
        values.insert(values.end(), static_cast<std::size_t>(times), value);
    }
    return values;
}

TEST_F(GenerationStepTest, BoxAndCellCountsFollowTheEdgeRules) {
    const BoxCountCase cases[] = {
        {"single cell at column 0, row 0: own, upper, left and upper-left boxes",
         {{0, 0}},
         repeated({{1, 1}, {4, 10}, {0, 3}}),
         repeated({{0, 13}})},
        {"single cell at column 3, row 3",
         {{3, 3}},
         repeated({{1, 11}, {0, 2}}),
         repeated({{0, 12}})},
        {"block inside one box",
         {{3, 3}, {4, 3}, {3, 4}, {4, 4}},
         repeated({{1, 31}}),
         repeated({{4, 30}})},
        {"block on the four corner cells where four boxes meet",
         {{7, 7}, {8, 7}, {7, 8}, {8, 8}},
         repeated({{4, 31}}),
         repeated({{4, 30}})},
        {"vertical blinker in column 7, rows 0..2",
         {{7, 0}, {7, 1}, {7, 2}},
         repeated({{1, 1}, {4, 10}, {2, 2}, {4, 10}, {2, 2}}),
         repeated({{3, 24}})},
    };
    for (const BoxCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_plane();
        for (auto [x, y] : c.cells) {
            set_cell(origin + x, origin + y);
        }
        EXPECT_EQ(box_count, c.box_counts[0]);
        for (std::size_t step = 1; step < c.box_counts.size(); ++step) {
            generation_step();
            EXPECT_EQ(generation_count, step);
            EXPECT_EQ(box_count, c.box_counts[step]) << "after step " << step;
            EXPECT_EQ(cell_count, c.cell_counts[step - 1]) << "after step " << step;
            ASSERT_EQ(check_plane(), "") << "after step " << step;
        }
    }
}

struct CreationOrderCase {
    const char* name;
    std::vector<Cell> cells;     // relative to (origin, origin)
    std::vector<Cell> box_list;  // box origins relative to (origin, origin), newest first
};

// Created in the order up, down, left, left's upper and lower corner, right, right's corners.
TEST_F(GenerationStepTest, NeighboursAreCreatedInOrder) {
    const uint32_t m = ~7u;  // -8
    std::vector<Cell> full_box;
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            full_box.push_back({x, y});
        }
    }
    const CreationOrderCase cases[] = {
        {"cell at column 0, row 0", {{0, 0}}, {{m, m}, {m, 0}, {0, m}, {0, 0}}},
        {"cell at column 7, row 7", {{7, 7}}, {{8, 8}, {8, 0}, {0, 8}, {0, 0}}},
        {"full box",
         full_box,
         {{8, 8}, {8, m}, {8, 0}, {m, 8}, {m, m}, {m, 0}, {0, 8}, {0, m}, {0, 0}}},
    };
    for (const CreationOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_plane();
        for (auto [x, y] : c.cells) {
            set_cell(origin + x, origin + y);
        }
        generation_step();
        std::vector<Cell> order;
        for (const Box* box = box_list; box != nullptr; box = box->list_next) {
            order.push_back({box->x - origin, box->y - origin});
        }
        EXPECT_EQ(order, c.box_list);
    }
}

TEST_F(GenerationStepTest, WorkedBlinkerExample) {
    for (uint32_t r = 1; r <= 3; ++r) {
        set_cell(origin + 2, origin + r);
    }
    generation_step();
    const Box* box = find_box(origin, origin);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->cells[0], 0x000E0000u);
    EXPECT_EQ(box->cells[1], 0u);
    EXPECT_EQ(box->old_cells[0], 0x04040400u);
    EXPECT_EQ(box_count, 1u);
    EXPECT_EQ(cell_count, 3u);
}

TEST_F(GenerationStepTest, GliderCrossesTheWrapUnchanged) {
    // Moving one cell right and down every four generations; starts left of and above the
    // plane's last column and row and ends in columns and rows near 0.
    const std::vector<Cell> glider = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    const uint32_t start = 0xFFFFFFFFu - 5;
    for (auto [x, y] : glider) {
        set_cell(start + x, start + y);
    }
    for (int generation = 1; generation <= 40; ++generation) {
        generation_step();
        ASSERT_EQ(cell_count, 5u) << generation;
        if (generation % 4 == 0) {
            const uint32_t moved = start + static_cast<uint32_t>(generation / 4);
            std::set<Cell> expected;
            for (auto [x, y] : glider) {
                expected.insert({moved + x, moved + y});
            }
            ASSERT_EQ(live_cells(), expected) << generation;
        }
    }
    EXPECT_EQ(check_plane(), "");
    EXPECT_EQ(test_cell(6, 5), 1);  // cell (2, 1) of the glider, now at origin (4, 4)
}

TEST_F(GenerationStepTest, CellCountStaysZeroWithCountingOff) {
    count_cells = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        set_cell(origin + 10 + i, origin + 10);
    }
    EXPECT_EQ(cell_count, 3u);  // single-cell edits count whatever count_cells is
    for (int step = 0; step < 3; ++step) {
        generation_step();
        EXPECT_EQ(cell_count, 0u);
        EXPECT_EQ(live_cells().size(), 3u);
    }
}

// With birth on 0, cells are born only in existing boxes and only in half-rows where some cell
// has a neighbour: a lone cell at column 3, row 3 leaves rows 2..4 of its box, less the cells
// next to it, and nothing else.
TEST_F(GenerationStepTest, BirthOnZeroOnlyInHalfRowsWithNeighbours) {
    birth_mask = 1;
    survive_mask = 0;
    build_rule_tables();
    set_cell(origin + 3, origin + 3);
    generation_step();
    const Box* box = find_box(origin, origin);
    ASSERT_NE(box, nullptr);
    const uint32_t row = 0b11100011;  // columns 0, 1, 5, 6, 7
    EXPECT_EQ(box->cells[0], (row << 16) | (row << 24));
    EXPECT_EQ(box->cells[1], row);
    EXPECT_EQ(box_count, 1u);
}

}  // namespace
}  // namespace morvel::testing
