/*
 * Defines the companion windows' shared state; the Boxes View starts hidden, 100 pixels square.
 */
#include "display/companion_windows.h"

namespace morvel {

std::uint32_t boxes_view_x = 2100000000;
std::uint32_t boxes_view_y = 2100000000;
ScreenRect16 boxes_view_rect{100, 100, 200, 200};
std::int16_t show_boxes_view = 0;
HWND boxes_view_hwnd;
HWND status_hwnd;

}  // namespace morvel
