#pragma once
// Draws the plane's live cells into a device context of the main window's client area, at the
// view's scale and origin, in the chosen colours and draw mode. Nothing of the picture is kept:
// after paint_changed the screen shows `cells`, and the next generation step copies them into
// `old_cells`, so their difference is always what the next paint_changed has to draw.

#include <cstdint>

#include "engine/box.h"
#include "platform/win_types.h"

namespace morvel {

// Whether the box may show in the view: its column offset from the view's left edge is more than
// -8 and less than the view's width in cells plus 8, and the same for rows. The offsets are
// taken modulo 2^32, so a view across the plane's seam sees the boxes on both sides.
bool box_visible(const Box* box);

// After a generation: has the Status window repainted; unless the run is hidden, has the Boxes
// View repainted every tenth generation while it is shown, and draws every visible cell that
// changed, live ones in the draw colour and dead ones in the background colour.
void paint_changed(HDC dc);
// On an erased background: draws every visible live cell in the draw colour.
void paint_all(HDC dc);
// Draws the cell (x, y) live in cell_color (never the blend colour) or dead. A cell outside
// the client area is clipped.
void paint_cell(HDC dc, std::uint32_t x, std::uint32_t y, int live);

}  // namespace morvel
