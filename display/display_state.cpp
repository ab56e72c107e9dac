/*
 * Holds the display's shared state as plain globals that its windows and drawing code use
 * directly, and can put them back to their start values. A value given here as an initialiser is
 * given again by the reset or by set_default_blend_table, so the two must change together.
 */
#include "display/display_state.h"

#include <algorithm>
#include <iterator>

#include "display/blend_table.h"
#include "engine/view_state.h"

namespace morvel {

COLORREF cell_color = default_cell_color;
COLORREF background_color = default_background_color;
std::int16_t color_advance = 0;
std::int16_t cells_3d = 0;
COLORREF draw_color = default_cell_color;

COLORREF blend_colors[max_blend_colors] = {
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
    RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255),
};
std::uint16_t blend_count = 6;
std::uint16_t col_speed = default_col_speed;

RunState run_state = run_stopped;

HWND main_hwnd;

std::uint32_t boxes_view_x = start_view_origin;
std::uint32_t boxes_view_y = start_view_origin;
ScreenRect16 boxes_view_rect{100, 100, 200, 200};
std::int16_t show_boxes_view = 0;
HWND boxes_view_hwnd;
HWND status_hwnd;

void reset_display_globals() {
    cell_color = default_cell_color;
    background_color = default_background_color;
    color_advance = 0;
    cells_3d = 0;
    draw_color = default_cell_color;
    // The entries past the default colours start empty too.
    std::fill(std::begin(blend_colors), std::end(blend_colors), COLORREF{0});
    // Has to follow the fill, which would otherwise wipe the six default colours; it restores the
    // count and the speed too.
    set_default_blend_table();
    run_state = run_stopped;
    // Only forgets the handle; no window is destroyed here.
    main_hwnd = HWND{};
    boxes_view_x = start_view_origin;
    boxes_view_y = start_view_origin;
    boxes_view_rect = {100, 100, 200, 200};
    show_boxes_view = 0;
    boxes_view_hwnd = HWND{};
    status_hwnd = HWND{};
}

}  // namespace morvel
