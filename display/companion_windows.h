#pragma once
// The state of the two windows that accompany the main window, the Boxes View (one pixel per
// box of the plane) and the Status line; the renderer, the main window and the settings file
// read and write it.

#include <cstdint>

#include "display/screen_rect16.h"
#include "platform/win_types.h"

namespace morvel {

// The plane point shown at the Boxes View's top-left pixel; a pixel is 8 x 8 cells. Set at
// start-up with the view origin and recomputed whenever the Boxes View is set up.
extern std::uint32_t boxes_view_x;
extern std::uint32_t boxes_view_y;
// Where the Boxes View is on the screen; stored when it is destroyed.
extern ScreenRect16 boxes_view_rect;
// The Boxes View is shown; toggled by the main window's "&View BoxWindow" command.
extern std::int16_t show_boxes_view;
// The two windows while they exist, 0 otherwise.
extern HWND boxes_view_hwnd;
extern HWND status_hwnd;

}  // namespace morvel
