#pragma once
// A 32-bit pixel surface: the client area of a window, or a bitmap.
//
// Pixels are COLORREF values (0x00BBGGRR), row after row from the top, with no padding; in
// memory on a little-endian machine that is the byte order R, G, B, X, so a presentation can wrap
// the buffer as an RGBX image without converting.

#include <vector>

#include "platform/win_types.h"

namespace platform {

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, COLORREF fill = RGB(255, 255, 255));

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Outside the surface: CLR_INVALID when reading, nothing when writing.
    COLORREF pixel(int x, int y) const;
    void set_pixel(int x, int y, COLORREF color);
    // Fills the part of the rectangle (right and bottom exclusive) that lies on the surface.
    void fill(const RECT& rect, COLORREF color);
    // New size; the pixels that stay keep their colour, new ones get the fill colour.
    void resize(int width, int height, COLORREF fill);

    const COLORREF* data() const { return pixels_.data(); }
    COLORREF* data() { return pixels_.data(); }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;
};

}  // namespace platform
