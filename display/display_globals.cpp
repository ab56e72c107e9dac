/*
 * Writes the start values straight into the display's shared variables and sends no message, so no
 * window repaints because of it. The window handles are only forgotten here, not destroyed.
 */
#include "display/display_globals.h"

#include <algorithm>
#include <iterator>

#include "display/blend_table.h"
#include "display/companion_windows.h"
#include "display/display_settings.h"
#include "display/main_window_link.h"
#include "display/run_state.h"

namespace morvel {

void reset_display_globals() {
    cell_color = default_cell_color;
    background_color = default_background_color;
    color_advance = 0;
    cells_3d = 0;
    draw_color = default_cell_color;
    // The entries past the default colours start empty too.
    std::fill(std::begin(blend_colors), std::end(blend_colors), COLORREF{0});
    // Has to follow the fill, which would otherwise wipe the default colours just written.
    set_default_blend_table();
    run_state = run_stopped;
    main_hwnd = HWND{};
    boxes_view_x = 2100000000;
    boxes_view_y = 2100000000;
    boxes_view_rect = {100, 100, 200, 200};
    show_boxes_view = 0;
    boxes_view_hwnd = HWND{};
    status_hwnd = HWND{};
}

}  // namespace morvel
