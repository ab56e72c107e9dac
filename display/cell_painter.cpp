/*
 * Draws single cells into a device context as one pixel, a flat square or a raised bitmap. The
 * constructor takes the mode from the scale and makes the brushes or bitmap it needs; draw_live
 * and draw_dead share them until the destructor undoes the selections and deletes them.
 * selected_brush_ mirrors the brush current in dc_, so other code must not select one there while
 * a painter is in use.
 */
#include "display/cell_painter.h"

#include "display/display_state.h"
#include "display/raised_cell_bitmaps.h"
#include "framework/framework_state.h"
#include "platform/win_gdi.h"

namespace morvel {

CellPainter::CellPainter(HDC dc, std::int16_t scale, std::int16_t raised_cells, COLORREF live_color,
                         Cells cells)
    : dc_(dc),
      mode_(draw_mode(scale, raised_cells)),
      cell_side_(cell_pixels(scale)),
      square_side_(flat_square_pixels(scale)),
      live_color_(live_color),
      pixel_colors_{background_color, live_color} {
    // live_and_dead differs from both single values, so it turns on both flags.
    const bool live = cells != Cells::dead;
    const bool dead = cells != Cells::live;
    switch (mode_) {
        case DrawMode::pixel:
            return;
        case DrawMode::flat:
            if (dead) {
                background_brush_ = CreateSolidBrush(background_color);
            }
            if (live) {
                live_brush_ = CreateSolidBrush(live_color);
            }
            break;
        case DrawMode::raised:
            if (dead) {
                background_brush_ = CreateSolidBrush(background_color);
            }
            if (live) {
                bitmap_ = LoadBitmap(instance_handle, MAKEINTRESOURCE(raised_cell_bitmap(scale)));
                if (bitmap_) {
                    bitmap_dc_ = CreateCompatibleDC(dc);
                    previous_bitmap_ = SelectObject(bitmap_dc_, bitmap_);
                }
            }
            break;
    }
    if (live_brush_ || background_brush_) {
        previous_pen_ = SelectObject(dc_, HPEN(GetStockObject(NULL_PEN)));
        selected_brush_ = live_brush_ ? live_brush_ : background_brush_;
        // select_brush drops what SelectObject returns, so this is the one place the context's own
        // brush is captured for the destructor.
        previous_brush_ = SelectObject(dc_, selected_brush_);
        selected_objects_ = true;
    }
}

CellPainter::~CellPainter() {
    // GDI cannot delete a brush or bitmap that is still selected in a device context, so the
    // earlier objects go back first.
    if (selected_objects_) {
        SelectObject(dc_, previous_brush_);
        SelectObject(dc_, previous_pen_);
    }
    if (bitmap_dc_) {
        SelectObject(bitmap_dc_, previous_bitmap_);
        DeleteDC(bitmap_dc_);
    }
    if (bitmap_) {
        DeleteObject(bitmap_);
    }
    if (live_brush_) {
        DeleteObject(live_brush_);
    }
    if (background_brush_) {
        DeleteObject(background_brush_);
    }
}

void CellPainter::select_brush(HBRUSH brush) {
    // Selecting the brush that is already current changes nothing, so only a change is made.
    if (brush != selected_brush_) {
        SelectObject(dc_, brush);
        selected_brush_ = brush;
    }
}

// For example, side 4 at x = 10 passes right = 15 and fills pixels 10 to 13.
void CellPainter::fill_square(HBRUSH brush, int x, int y, int side) {
    if (!brush) {
        return;
    }
    select_brush(brush);
    // With the null pen Rectangle fills left..right - 2, so right is one past the square's end.
    Rectangle(dc_, x, y, x + side + 1, y + side + 1);
}

void CellPainter::draw_live(int x, int y) {
    switch (mode_) {
        case DrawMode::pixel:
            SetPixel(dc_, x, y, live_color_);
            break;
        case DrawMode::flat:
            fill_square(live_brush_, x, y, square_side_);
            break;
        case DrawMode::raised:
            if (bitmap_dc_) {
                BitBlt(dc_, x, y, cell_side_, cell_side_, bitmap_dc_, 0, 0, SRCCOPY);
            }
            break;
    }
}

void CellPainter::draw_dead(int x, int y) {
    switch (mode_) {
        case DrawMode::pixel:
            SetPixel(dc_, x, y, background_color);
            break;
        case DrawMode::flat:
            fill_square(background_brush_, x, y, square_side_);
            break;
        case DrawMode::raised:
            // The bitmap covers the whole cell, so erasing it takes cell_side_ rather than the
            // square_side_ of flat mode.
            fill_square(background_brush_, x, y, cell_side_);
            break;
    }
}

}  // namespace morvel
