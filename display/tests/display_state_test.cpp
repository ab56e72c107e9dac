/*
 * Checks that resetting the display's globals restores their start values. The test first
 * overwrites the globals, then calls the reset once and compares the results with two tables: one
 * for single values, one for the blend colours. A global added to the display needs both an
 * overwrite in the test and an entry in a table, or its reset goes unchecked.
 */
#include "display/display_state.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "display/blend_table.h"
#include "engine/tests/start_values.h"

namespace morvel {
namespace {

using testing::expect_start_values;
using testing::StartValue;

// Each row reads its global through a function, so the value is fetched when the row is checked,
// after the reset, and not when the table is built. Widening to 64 bits lets colours, counters,
// coordinates and handles share one type.
const StartValue start_values[] = {
    {"cell_color", RGB(255, 0, 0), [] { return std::int64_t{cell_color}; }},
    {"background_color", RGB(255, 255, 255), [] { return std::int64_t{background_color}; }},
    {"color_advance", 0, [] { return std::int64_t{color_advance}; }},
    {"cells_3d", 0, [] { return std::int64_t{cells_3d}; }},
    {"draw_color", RGB(255, 0, 0), [] { return std::int64_t{draw_color}; }},
    {"blend_count", 6, [] { return std::int64_t{blend_count}; }},
    {"col_speed", 32, [] { return std::int64_t{col_speed}; }},
    {"run_state", 0, [] { return std::int64_t{run_state}; }},
    {"main_hwnd", 0, [] { return static_cast<std::int64_t>(main_hwnd); }},
    {"boxes_view_x", 2100000000, [] { return std::int64_t{boxes_view_x}; }},
    {"boxes_view_y", 2100000000, [] { return std::int64_t{boxes_view_y}; }},
    {"boxes_view_rect.left", 100, [] { return std::int64_t{boxes_view_rect.left}; }},
    {"boxes_view_rect.top", 100, [] { return std::int64_t{boxes_view_rect.top}; }},
    {"boxes_view_rect.right", 200, [] { return std::int64_t{boxes_view_rect.right}; }},
    {"boxes_view_rect.bottom", 200, [] { return std::int64_t{boxes_view_rect.bottom}; }},
    {"show_boxes_view", 0, [] { return std::int64_t{show_boxes_view}; }},
    {"boxes_view_hwnd", 0, [] { return static_cast<std::int64_t>(boxes_view_hwnd); }},
    {"status_hwnd", 0, [] { return static_cast<std::int64_t>(status_hwnd); }},
};
// Red, green, blue, magenta, yellow, cyan; the rest of the table empty.
const COLORREF start_blend_colors[max_blend_colors] = {
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
    RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255),
};

TEST(DisplayStateTest, ResetPutsEveryGlobalBackToItsStartValue) {
    cell_color = RGB(1, 2, 3);
    background_color = RGB(4, 5, 6);
    color_advance = 1;
    cells_3d = 1;
    draw_color = RGB(7, 8, 9);
    // Fills the whole table, so entries beyond the six start colours must be cleared by the reset
    // as well.
    for (COLORREF& color : blend_colors) {
        color = RGB(10, 11, 12);
    }
    blend_count = max_blend_colors;
    col_speed = 5;
    run_state = run_running | main_repaint_request;
    // The handles are arbitrary nonzero numbers that belong to no window; here they are only
    // stored and compared.
    main_hwnd = HWND(3);
    boxes_view_x = 8;
    boxes_view_y = 16;
    boxes_view_rect = {1, 2, 3, 4};
    show_boxes_view = 1;
    boxes_view_hwnd = HWND(4);
    status_hwnd = HWND(5);

    reset_display_globals();

    expect_start_values(start_values);
    // The array is compared entry by entry, with the index in the message. Entries that
    // start_blend_colors leaves out are zero, the same value as RGB(0, 0, 0).
    for (unsigned i = 0; i < max_blend_colors; ++i) {
        EXPECT_EQ(blend_colors[i], start_blend_colors[i]) << "blend_colors[" << i << "]";
    }
}

}  // namespace
}  // namespace morvel
