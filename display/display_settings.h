#pragma once
// The colours and drawing choices of the cells, set by the Options dialog and the settings file.

#include <cstdint>

#include "platform/win_types.h"

namespace morvel {

// Live cells while colour advance is off, cells drawn with the mouse, and the Boxes View's
// pixels. Default red.
extern COLORREF cell_color;
// Dead cells and every window's erased background. Default white.
extern COLORREF background_color;
// Live cells take the blend colour of the generation (see blend_table.h). Default off.
extern std::int16_t color_advance;
// At scales 3 to 5 live cells are drawn from the raised-cell bitmaps. Default off.
extern std::int16_t cells_3d;
// The live colour that the last paint_changed or paint_all chose.
extern COLORREF draw_color;

inline constexpr COLORREF default_cell_color = RGB(255, 0, 0);
inline constexpr COLORREF default_background_color = RGB(255, 255, 255);

}  // namespace morvel
