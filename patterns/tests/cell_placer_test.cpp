#include "patterns/cell_placer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/generation_step.h"
#include "patterns/load_pattern.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

struct PlacedRun {
    uint32_t x;
    uint32_t y;
    uint64_t length;
};

struct PlacerCase {
    const char* name;
    std::vector<Cell> live_before;  // set cell by cell before the runs
    std::vector<PlacedRun> runs;    // run i comes from line i + 1
};

void PrintTo(const PlacerCase& row, std::ostream* out) {
    *out << row.name;
}

// A way the engine's memory runs out: at most `records` records, or the heap failing from its
// allocation number `heap_successes` on for `heap_failures` allocations (-1: for good).
struct Shortage {
    uint32_t records = unlimited_box_records;
    long heap_successes = -1;
    long heap_failures = -1;
};

// Everything of the plane the two ways of placing must leave alike.
struct Outcome {
    bool placed = false;
    uint32_t failure_line = 0;
    // Box list order, then memory order: origin, cells, empty_gens.
    std::vector<std::tuple<uint32_t, uint32_t, uint64_t, uint32_t>> boxes;
    std::vector<Cell> memory_order;
    uint32_t box_count = 0;
    uint32_t cell_count = 0;
    std::vector<std::string> ui_calls;
    std::string plane_fault;
    // After one generation, which starts by taking the noted edits in.
    std::set<Cell> next_cells;
    std::vector<Cell> next_box_list;
    uint32_t next_cell_count = 0;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << (outcome.placed ? "placed" : "failed at line " + std::to_string(outcome.failure_line))
         << ", " << outcome.box_count << " boxes, " << outcome.cell_count << " cells";
}

class CellPlacerTest : public PatternTest, public ::testing::WithParamInterface<PlacerCase> {
  protected:
    void fresh_plane() {
        plane_shutdown();
        reset_engine_globals();
        ui.calls.clear();
        set_engine_ui(&ui);
        plane_init();
        build_rule_tables();
        count_cells = 1;
    }

    void prepare(const PlacerCase& row, const Shortage& shortage) {
        fresh_plane();
        for (const auto& [x, y] : row.live_before) {
            ASSERT_EQ(set_cell(x, y), 0);
        }
        set_box_record_limit(shortage.records);
        if (shortage.heap_successes >= 0) {
            set_heap_failures(shortage.heap_successes, shortage.heap_failures);
        }
    }

    Outcome outcome(bool placed, uint32_t failure_line) {
        set_box_record_limit(unlimited_box_records);
        set_heap_failure_after(-1);
        Outcome result;
        result.placed = placed;
        result.failure_line = failure_line;
        for (const Box* box = box_list; box != nullptr; box = box->list_next) {
            result.boxes.emplace_back(box->x, box->y, box_cells(box), box->empty_gens);
        }
        for (const Box* box : boxes_in_memory_order()) {
            if (box != nullptr) {
                result.memory_order.emplace_back(box->x, box->y);
            }
        }
        result.box_count = box_count;
        result.cell_count = cell_count;
        result.ui_calls = ui.calls;
        result.plane_fault = check_plane();
        generation_step();
        result.next_cells = live_cells();
        for (const Box* box = box_list; box != nullptr; box = box->list_next) {
            result.next_box_list.emplace_back(box->x, box->y);
        }
        result.next_cell_count = cell_count;
        return result;
    }

    static uint64_t box_cells(const Box* box) {
        return uint64_t{box->cells[0]} | uint64_t{box->cells[1]} << 32;
    }

    // The line of run i: i + 1, or with `in_rows` the line of the first of the runs next to it
    // on its row, which the reader hands over as one.
    static uint32_t line_of(const PlacerCase& row, uint32_t i, bool in_rows) {
        uint32_t first = i;
        while (in_rows && first > 0 && row.runs[first - 1].y == row.runs[i].y) {
            --first;
        }
        return first + 1;
    }

    // set_cell on every cell in turn, as the readers placed cells before.
    Outcome cell_by_cell(const PlacerCase& row, const Shortage& shortage, bool in_rows = false) {
        prepare(row, shortage);
        for (uint32_t i = 0; i < row.runs.size(); ++i) {
            const PlacedRun& run = row.runs[i];
            for (uint64_t k = 0; k < run.length; ++k) {
                if (set_cell(run.x + static_cast<uint32_t>(k), run.y) != 0) {
                    return outcome(false, line_of(row, i, in_rows));
                }
            }
        }
        return outcome(true, 0);
    }

    // The runs next to each other on a row in one call, as the RLE reader hands them over.
    Outcome row_by_row(const PlacerCase& row, const Shortage& shortage) {
        prepare(row, shortage);
        CellPlacer placer;
        for (uint32_t first = 0; first < row.runs.size();) {
            std::vector<LiveRun> runs;
            uint32_t end = first;
            for (; end < row.runs.size() && row.runs[end].y == row.runs[first].y; ++end) {
                runs.push_back({row.runs[end].x, row.runs[end].length});
            }
            if (!placer.place_runs(row.runs[first].y, 0, runs.data(), runs.size(), first + 1)) {
                return outcome(false, placer.failure_line());
            }
            first = end;
        }
        const bool placed = placer.finish();
        return outcome(placed, placed ? 0 : placer.failure_line());
    }

    Outcome box_by_box(const PlacerCase& row, const Shortage& shortage) {
        prepare(row, shortage);
        CellPlacer placer;
        for (uint32_t i = 0; i < row.runs.size(); ++i) {
            const PlacedRun& run = row.runs[i];
            if (!placer.place_run(run.x, run.y, run.length, i + 1)) {
                return outcome(false, placer.failure_line());
            }
        }
        const bool placed = placer.finish();
        return outcome(placed, placed ? 0 : placer.failure_line());
    }

    // Whether the shortage stopped the placing.
    bool expect_alike(const Shortage& shortage, const std::string& what) {
        const Outcome expected = cell_by_cell(GetParam(), shortage);
        const Outcome placed = box_by_box(GetParam(), shortage);
        EXPECT_EQ(expected.plane_fault, "") << what;
        EXPECT_EQ(placed, expected) << what;
        EXPECT_EQ(row_by_row(GetParam(), shortage), cell_by_cell(GetParam(), shortage, true))
            << what << ", a row's runs at once";
        return !expected.placed;
    }
};

TEST_P(CellPlacerTest, LeavesThePlaneAsSetCellOnEveryCellDoes) {
    const Outcome whole = cell_by_cell(GetParam(), Shortage{});
    ASSERT_TRUE(whole.placed);
    EXPECT_EQ(box_by_box(GetParam(), Shortage{}), whole);
    EXPECT_EQ(row_by_row(GetParam(), Shortage{}), whole);
}

TEST_P(CellPlacerTest, ARecordThatCannotBeHadStopsAtTheSameCell) {
    const uint32_t boxes = cell_by_cell(GetParam(), Shortage{}).box_count;
    // Records run out at every box in turn; on a long band, around the slabs and the band's end.
    std::vector<uint32_t> limits;
    if (boxes <= 200) {
        for (uint32_t limit = 0; limit <= boxes; ++limit) {
            limits.push_back(limit);
        }
    } else {
        limits = {0, 1, 63, 64, 65, 1000, 4095, 4096, 4097, boxes - 1};
    }
    uint32_t stopped = 0;
    for (const uint32_t limit : limits) {
        Shortage shortage;
        shortage.records = limit;
        stopped += expect_alike(shortage, "at most " + std::to_string(limit) + " records") ? 1 : 0;
    }
    EXPECT_GT(stopped, limits.size() / 2);
}

TEST_P(CellPlacerTest, AHeapThatFailsStopsAtTheSameCell) {
    // A slab that cannot be had is asked for again as one record, which a heap failing once
    // still gives.
    uint32_t stopped = 0;
    for (long successes = 0; successes < 10; ++successes) {
        for (const long failures : {1L, -1L}) {
            Shortage shortage;
            shortage.heap_successes = successes;
            shortage.heap_failures = failures;
            stopped += expect_alike(shortage, "heap fails after " + std::to_string(successes) +
                                                  " for " + std::to_string(failures))
                           ? 1
                           : 0;
        }
    }
    EXPECT_GT(stopped, 0u);
}

std::vector<PlacedRun> scattered_cells() {
    std::vector<PlacedRun> runs;
    uint32_t seed = 12345;
    for (int i = 0; i < 150; ++i) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t x = (seed >> 8) % 200;
        seed = seed * 1103515245u + 12345u;
        runs.push_back({x, (seed >> 8) % 200, 1});
    }
    return runs;
}

// Rows of runs left to right, a soup's, over three bands of 80 boxes.
std::vector<PlacedRun> soup_rows() {
    std::vector<PlacedRun> runs;
    uint32_t seed = 999;
    for (uint32_t y = 0; y < 24; ++y) {
        for (uint32_t x = 0; x < 640;) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t gap = (seed >> 8) % 4;
            const uint32_t length = 1 + (seed >> 16) % 3;
            if (x + gap + length > 640) {
                break;
            }
            runs.push_back({x + gap, y, length});
            x += gap + length;
        }
    }
    return runs;
}

constexpr uint32_t last = 0xFFFFFFFF;
constexpr uint32_t band_cells = CellPlacer::band_box_limit * 8;

INSTANTIATE_TEST_SUITE_P(
    Runs, CellPlacerTest,
    ::testing::Values(
        PlacerCase{"EdgesOfBoxes",
                   {},
                   {{6, 0, 3}, {15, 1, 2}, {0, 7, 17}, {8, 8, 8}, {7, 9, 1}, {1, 15, 30}}},
        PlacerCase{
            "TheSeam", {}, {{last - 2, last - 1, 6}, {last - 7, last, 9}, {last, 0, 2}, {5, 1, 3}}},
        PlacerCase{"CellsSetTwice",
                   {},
                   {{3, 3, 4}, {1, 3, 4}, {3, 3, 1}, {0, 20, 5}, {2, 3, 10}, {0, 20, 1}}},
        PlacerCase{"ScatteredSingleCells", {}, scattered_cells()},
        PlacerCase{"SoupRows", {}, soup_rows()},
        // Runs of a row too far apart to be drawn together, and runs over many words.
        PlacerCase{"FarApartInARow",
                   {},
                   {{0, 5, 1},
                    {40000, 5, 3},
                    {40010, 5, 100},
                    {100000, 5, 1},
                    {3, 9, 200},
                    {250, 9, 64},
                    {330, 9, 129},
                    {20, 17, 1},
                    {4, 17, 1}}},
        PlacerCase{"OnLiveCells",
                   {{4, 4}, {9, 1}, {100, 100}, {203, 3}},
                   {{0, 4, 10}, {96, 100, 8}, {200, 3, 3}, {9, 1, 1}, {0, 300, 8 * 70}}},
        PlacerCase{"LongerThanABand",
                   {},
                   {{16, 40, band_cells + 40}, {0, 41, 100}, {16 + band_cells, 42, 3}}}),
    [](const ::testing::TestParamInfo<PlacerCase>& row) { return std::string(row.param.name); });

TEST_F(PatternTest, AnRleCellWhoseBoxCannotBeHadIsReportedOnItsOwnLine) {
    // Both boxes lie in one band, which is placed only after the last line; the second box's
    // first cell is on line 3.
    set_box_record_limit(1);
    PatternLoad load;
    EXPECT_FALSE(load_pattern_text("x = 20, y = 2\no$\n18bo\n!\n", "two.rle", 809, 800, load));
    EXPECT_EQ(load.error.failure, PatternReadFailure::out_of_memory);
    EXPECT_EQ(describe_read_error(load.error), "no memory for the cells of \"two.rle\" at line 3");
    EXPECT_EQ(live_cells(), (Cells{{800, 800}}));
    EXPECT_EQ(ui.calls.back(),
              "message_box owner=main icon=exclamation caption=Morvel text=create(): malloc error");
}

}  // namespace
}  // namespace morvel::testing
