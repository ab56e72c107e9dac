// Fit Pattern: the largest scale at which every live cell shows in the window below the Status
// line, with the pattern in the middle of that part of the window.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/app_state.h"
#include "app/live_cell_bounds.h"
#include "app/main_window.h"
#include "display/display_state.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

// Cells that `pixels` show whole at scale s; below 1x1 a block may start up to a pixel's cells
// before the view's origin, so one pixel's worth is kept back.
std::int64_t whole_cells(int pixels, int s) {
    const std::int64_t cells = shift_down(pixels, s - 1);
    return s < 1 ? cells - (std::int64_t{1} << (1 - s)) + 1 : cells;
}

}  // namespace

void MainWindow::fit_pattern_command() {
    const std::optional<CellBounds> found = live_cell_bounds(view_x, view_y);
    if (!found) {
        return;
    }
    const CellBounds& bounds = *found;
    int status_height = 0;
    if (status_hwnd) {
        RECT status;
        GetWindowRect(status_hwnd, &status);
        status_height = std::clamp<int>(status.bottom - status.top, 0, client_height);
    }
    const std::int64_t pattern_width = bounds.right - bounds.left + 1;
    const std::int64_t pattern_height = bounds.bottom - bounds.top + 1;
    // The whole rows under the Status line start at the first row below it.
    const auto status_cells = [status_height](int s) -> std::int64_t {
        return s < 1 ? shift_down(status_height, s - 1)
                     : (status_height + (1 << (s - 1)) - 1) >> (s - 1);
    };
    const auto area_cells = [&](int s) {
        return s < 1 ? whole_cells(client_height - status_height, s)
                     : whole_cells(client_height, s) - status_cells(s);
    };
    std::int16_t scale = smallest_scale;
    for (std::int16_t s = largest_scale; s > smallest_scale; --s) {
        if (whole_cells(client_width, s) >= pattern_width && area_cells(s) >= pattern_height) {
            scale = s;
            break;
        }
    }
    if (scale != scale_shift) {
        update_menu_state(ScaleChange::to_new_scale, scale);
        retune_countdown = 0;
    }
    // As many whole cells on either side of the pattern, within one.
    const std::int64_t margin_x = (whole_cells(client_width, scale) - pattern_width) / 2;
    const std::int64_t margin_y = (area_cells(scale) - pattern_height) / 2;
    view_x += static_cast<std::uint32_t>(bounds.left - margin_x);
    view_y += static_cast<std::uint32_t>(bounds.top - status_cells(scale) - margin_y);
    mark_all_changed(0);
}

}  // namespace morvel
