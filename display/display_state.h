#pragma once
// The display layer's process state, each global with its start value, and the reset that puts
// them all back there: the colours of the cells and their blend table, the run state, the main
// window's handle, and the state of the two windows that accompany the main window, the Boxes
// View (one pixel per box of the plane) and the Status line.

#include <cstdint>

#include "display/run_state.h"
#include "display/screen_rect16.h"
#include "platform/win_types.h"

namespace morvel {

// The colours and drawing choices of the cells, set by the Options dialog and the settings file.
inline constexpr COLORREF default_cell_color = RGB(255, 0, 0);
inline constexpr COLORREF default_background_color = RGB(255, 255, 255);
// Live cells while colour advance is off, cells drawn with the mouse, and the Boxes View's
// pixels. Starts red, default_cell_color.
extern COLORREF cell_color;
// Dead cells and every window's erased background. Starts white, default_background_color.
extern COLORREF background_color;
// Live cells take the blend colour of the generation (blend_table.h). Starts off.
extern std::int16_t color_advance;
// At scales 3 to 5 live cells are drawn from the raised-cell bitmaps. Starts off.
extern std::int16_t cells_3d;
// The live colour that the last paint_changed or paint_all chose. Starts red, as cell_color.
extern COLORREF draw_color;

// The colour blend (blend_table.h): the Color Blends dialog edits it, the settings file keeps it.
inline constexpr unsigned max_blend_colors = 20;
inline constexpr std::uint16_t default_col_speed = 32;
// Entries 0..blend_count-1 are in use. Starts red, green, blue, magenta, yellow, cyan, the
// rest 0.
extern COLORREF blend_colors[max_blend_colors];
// 0..max_blend_colors. Starts 6.
extern std::uint16_t blend_count;
// Generations per phase, normally 1..1000. Starts 32, default_col_speed.
extern std::uint16_t col_speed;

// Stopped, running or running hidden, with the repaint requests while hidden (run_state.h). The
// main window sets it; the renderer and the Boxes View read it and use up its requests. Starts
// run_stopped.
extern RunState run_state;

// The main window's system window, set when it is created: the Boxes View forwards keys and its
// close box to it, and the engine's requests for the main window go there. Starts 0, as while
// there is no main window.
extern HWND main_hwnd;

// The plane point shown at the Boxes View's top-left pixel; a pixel is 8 x 8 cells. Recomputed
// whenever the Boxes View is set up. Both start at the main view's start origin,
// start_view_origin.
extern std::uint32_t boxes_view_x;
extern std::uint32_t boxes_view_y;
// Where the Boxes View is on the screen; stored when it is destroyed. Starts 100, 100, 200, 200
// (left, top, right, bottom).
extern ScreenRect16 boxes_view_rect;
// The Boxes View is shown; toggled by the main window's "&View BoxWindow" command. Starts off.
extern std::int16_t show_boxes_view;
// The Boxes View and the Status window while they exist; 0 otherwise, as at the start.
extern HWND boxes_view_hwnd;
extern HWND status_hwnd;

// Puts every global above back to its start value. Tests call it before and after each test,
// with no window left that a handle could name.
void reset_display_globals();

}  // namespace morvel
