#pragma once
// The drawing objects of one paint and the drawing of one cell with them. Made at the start of a
// paint, it creates and selects what the scale's draw mode needs; at its end it selects the
// device context's own objects back and deletes what it made, so nothing outlives the paint.

#include <cstdint>

#include "display/draw_mode.h"
#include "platform/win_gdi.h"
#include "platform/win_types.h"

namespace morvel {

class CellPainter {
  public:
    // Which cells the paint draws: a paint that draws no dead cells makes no background brush,
    // and one that draws no live cells loads no bitmap.
    enum class Cells { live, dead, live_and_dead };

    CellPainter(HDC dc, std::int16_t scale, std::int16_t raised_cells, COLORREF live_color,
                Cells cells);
    ~CellPainter();
    CellPainter(const CellPainter&) = delete;
    CellPainter& operator=(const CellPainter&) = delete;

    // (x, y) is the top-left pixel of the cell.
    void draw_live(int x, int y);
    void draw_dead(int x, int y);
    // In pixel mode the caller draws each cell as one pixel of dc() in pixel_color(live): at
    // scale 1 a frame of the run draws many thousands, and the colours are best kept at hand.
    HDC dc() const { return dc_; }
    COLORREF pixel_color(unsigned live) const { return pixel_colors_[live]; }

    DrawMode mode() const { return mode_; }
    int cell_side() const { return cell_side_; }

  private:
    void select_brush(HBRUSH brush);
    void fill_square(HBRUSH brush, int x, int y, int side);

    HDC dc_;
    DrawMode mode_;
    int cell_side_;
    int square_side_;
    COLORREF live_color_;
    COLORREF pixel_colors_[2];  // dead, live
    HBRUSH live_brush_;
    HBRUSH background_brush_;
    HBRUSH selected_brush_;
    HBRUSH previous_brush_;
    HPEN previous_pen_;
    bool selected_objects_ = false;
    HDC bitmap_dc_;
    HBITMAP bitmap_;
    HBITMAP previous_bitmap_;
};

}  // namespace morvel
