#include <random>
#include <vector>

#include "engine/generation_step.h"
#include "engine/tests/plane_checker.h"
#include "engine/tests/plane_fixture.h"

namespace morvel::testing {
namespace {

using AllocationFailureTest = PlaneTest;

const std::vector<std::string> reported_failure = {
    "send_command main 5",
    "message_box owner=main icon=exclamation caption=Morvel text=create(): malloc error",
};

// A plane state that can be compared: box origins in list order and each box's cells.
struct PlaneSnapshot {
    std::vector<Cell> origins;
    std::vector<uint64_t> cells;
    bool operator==(const PlaneSnapshot&) const = default;
};

PlaneSnapshot snapshot() {
    PlaneSnapshot result;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        result.origins.push_back({box->x, box->y});
        result.cells.push_back(uint64_t{box->cells[1]} << 32 | box->cells[0]);
    }
    return result;
}

std::vector<Cell> random_soup(uint32_t seed) {
    std::mt19937 generator(seed);
    std::bernoulli_distribution live(0.4);
    std::vector<Cell> cells;
    for (uint32_t y = 0; y < 48; ++y) {
        for (uint32_t x = 0; x < 48; ++x) {
            if (live(generator)) {
                cells.push_back({0xFFFFFFE8u + x, 4000 + y});
            }
        }
    }
    return cells;
}

void place(const std::vector<Cell>& cells) {
    for (auto [x, y] : cells) {
        ASSERT_EQ(set_cell(x, y), 0);
    }
}

TEST_F(AllocationFailureTest, SetCellReportsAndChangesNothing) {
    struct Case {
        const char* name;
        void (*exhaust)();
    };
    const Case cases[] = {
        {"record limit reached", [] { set_box_record_limit(0); }},
        {"heap returns null", [] { set_heap_failure_after(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.calls.clear();
        c.exhaust();
        EXPECT_EQ(set_cell(100, 100), 1);
        EXPECT_EQ(ui.calls, reported_failure);
        EXPECT_EQ(box_count, 0u);
        EXPECT_EQ(cell_count, 0u);
        EXPECT_EQ(find_box(100, 100), nullptr);
        EXPECT_EQ(check_plane(), "");
        set_box_record_limit(unlimited_box_records);
        set_heap_failure_after(-1);
        EXPECT_EQ(set_cell(100, 100), 0);
        EXPECT_EQ(test_cell(100, 100), 1);
        EXPECT_EQ(check_plane(), "");
        clear_plane();
    }
}

// A slab that cannot be had is tried once more as a single record; only when that fails too is
// the failure reported.
TEST_F(AllocationFailureTest, FailedSlabFallsBackToOneRecordAndTheNextSlabIsWholeAgain) {
    set_heap_failures(0, 1);
    EXPECT_EQ(set_cell(0, 0), 0);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(box_records_allocated(), 1u);
    EXPECT_EQ(set_cell(8, 0), 0);
    EXPECT_EQ(set_cell(16, 0), 0);
    EXPECT_GT(box_records_allocated(), 3u) << "the slab after the single record is whole";
    EXPECT_EQ(box_count, 3u);
    EXPECT_EQ(check_plane(), "");

    clear_plane();
    ui.calls.clear();
    set_heap_failures(0, 2);
    EXPECT_EQ(set_cell(0, 0), 1);
    EXPECT_EQ(ui.calls, reported_failure);
    EXPECT_EQ(box_records_allocated(), 0u);
    EXPECT_EQ(set_cell(0, 0), 0);
    EXPECT_EQ(check_plane(), "");
}

TEST_F(AllocationFailureTest, SetCellInAnExistingBoxNeedsNoRecord) {
    set_box_record_limit(1);
    EXPECT_EQ(set_cell(0, 0), 0);
    EXPECT_EQ(set_cell(7, 7), 0);
    EXPECT_EQ(set_cell(8, 0), 1);
    EXPECT_EQ(cell_count, 2u);
    EXPECT_EQ(ui.calls, reported_failure);
}

// A step that runs out of records at any point of pass 1 is abandoned consistently, and the next
// step computes the same generation (and the same boxes in the same order) as an uninterrupted
// plane would have.
TEST_F(AllocationFailureTest, AbandonedStepLeavesAConsistentPlaneAndTheNextStepIsCorrect) {
    const std::vector<Cell> soup = random_soup(7);
    place(soup);
    const uint32_t boxes_at_start = box_count;
    generation_step();
    const PlaneSnapshot expected = snapshot();
    const uint32_t boxes_needed = box_count - boxes_at_start;
    ASSERT_GT(boxes_needed, 4u);

    for (uint32_t spare : {0u, 1u, 2u, boxes_needed / 2, boxes_needed - 1}) {
        SCOPED_TRACE("spare records " + std::to_string(spare));
        clear_plane();
        set_box_record_limit(boxes_at_start + spare);
        place(soup);
        const PlaneSnapshot before = snapshot();
        ui.calls.clear();

        generation_step();
        EXPECT_EQ(ui.calls, reported_failure);
        EXPECT_EQ(generation_count, 1u);
        EXPECT_EQ(cell_count, 0u);
        EXPECT_EQ(box_count, boxes_at_start + spare);
        EXPECT_EQ(live_cells(), std::set<Cell>(soup.begin(), soup.end()));
        for (std::size_t i = 0; i < before.cells.size(); ++i) {
            EXPECT_EQ(snapshot().cells[spare + i], before.cells[i]);
        }
        ASSERT_EQ(check_plane(), "");  // also: no partial counts left

        set_box_record_limit(unlimited_box_records);
        generation_step();
        EXPECT_EQ(generation_count, 2u);
        EXPECT_EQ(snapshot(), expected);
        EXPECT_EQ(cell_count, live_cells().size());
        EXPECT_EQ(check_plane(), "");
    }
}

// Failing again and again while the soup evolves, two records more allowed after each failure:
// the plane stays consistent and ends up where an unhindered run does.
TEST_F(AllocationFailureTest, RepeatedFailuresWhileRunning) {
    const std::vector<Cell> soup = random_soup(11);
    place(soup);
    uint32_t limit = box_count;
    for (int step = 0; step < 60; ++step) {
        generation_step();
    }
    const std::set<Cell> expected = live_cells();

    clear_plane();
    set_box_record_limit(limit);
    place(soup);
    int steps_done = 0;
    int failures = 0;
    while (steps_done < 60) {
        ui.calls.clear();
        const uint32_t generations_before = generation_count;
        generation_step();
        ASSERT_EQ(generation_count, generations_before + 1);
        ASSERT_EQ(check_plane(), "") << "generation " << generation_count;
        if (ui.calls.empty()) {
            ++steps_done;
        } else {
            ASSERT_EQ(ui.calls, reported_failure);
            ++failures;
            limit += 2;
            set_box_record_limit(limit);
        }
    }
    EXPECT_GT(failures, 5);
    EXPECT_EQ(live_cells(), expected);
}

TEST_F(AllocationFailureTest, HeapFailureDuringAStepIsReportedTheSameWay) {
    set_box_record_limit(1);  // one record from a slab of one: the free list is then empty
    set_cell(0, 0);
    set_box_record_limit(unlimited_box_records);
    set_heap_failure_after(0);
    generation_step();
    EXPECT_EQ(ui.calls, reported_failure);
    EXPECT_EQ(check_plane(), "");
    set_heap_failure_after(-1);
    generation_step();
    EXPECT_EQ(box_count, 4u);
    EXPECT_EQ(check_plane(), "");
}

}  // namespace
}  // namespace morvel::testing
