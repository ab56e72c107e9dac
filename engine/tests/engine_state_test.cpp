/*
 * Drives one reset from deliberately changed state: globals, the installed UI, the box record
 * limit and planned heap failures are altered, then reset together. The globals are compared with
 * a table, while the two hooks without a readable value are proved by use, through an allocation
 * and a cell set on a new plane.
 */
#include "engine/engine_state.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/box_records.h"
#include "engine/engine_heap.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "engine/tests/recording_engine_ui.h"
#include "engine/tests/start_values.h"
#include "engine/view_state.h"

namespace morvel::testing {
namespace {

// Each lambda reads its global only when called, so the table sees the values left by the reset,
// not those at program start.
const StartValue start_values[] = {
    {"view_x", 2100000000, [] { return std::int64_t{view_x}; }},
    {"view_y", 2100000000, [] { return std::int64_t{view_y}; }},
    {"scale_shift", 3, [] { return std::int64_t{scale_shift}; }},
    {"client_width", 0, [] { return std::int64_t{client_width}; }},
    {"client_height", 0, [] { return std::int64_t{client_height}; }},
    {"birth_mask", 8, [] { return std::int64_t{birth_mask}; }},
    {"survive_mask", 12, [] { return std::int64_t{survive_mask}; }},
    {"empty_box_limit", 10, [] { return std::int64_t{empty_box_limit}; }},
    {"count_cells", 0, [] { return std::int64_t{count_cells}; }},
    {"random_seed", 1, [] { return std::int64_t{random_seed}; }},
};

TEST(EngineStateTest, ResetPutsEveryGlobalAndHookBackToItsStartValue) {
    RecordingEngineUi ui;
    set_engine_ui(&ui);
    view_x = 1;
    view_y = 2;
    scale_shift = 5;
    client_width = 640;
    client_height = 480;
    birth_mask = 0x1FF;
    survive_mask = 0;
    empty_box_limit = 99;
    count_cells = 1;
    random_seed = 77;
    set_box_record_limit(0);
    // With 0 the very next allocation would fail, so the 64-byte block below succeeds only if the
    // reset lifted this.
    set_heap_failure_after(0);

    reset_engine_globals();

    expect_start_values(start_values);
    EXPECT_NE(&engine_ui(), &ui) << "the console stand-in is installed again";
    void* block = heap_allocate(64);
    ASSERT_NE(block, nullptr) << "the planned heap failures are lifted";
    heap_release(block);
    // Installed again so that a message from plane_init would be recorded in ui.calls.
    set_engine_ui(&ui);
    plane_init();
    EXPECT_EQ(set_cell(5, 5), 0) << "the box record limit is lifted";
    EXPECT_TRUE(ui.calls.empty());
    plane_shutdown();
    // Detaches ui before it goes out of scope.
    reset_engine_globals();
}

}  // namespace
}  // namespace morvel::testing
