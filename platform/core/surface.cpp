#include "platform/core/surface.h"

#include <algorithm>

#include "platform/win_gdi.h"

namespace platform {

Surface::Surface(int width, int height, COLORREF fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

COLORREF Surface::pixel(int x, int y) const {
    if (!contains(x, y))
        return CLR_INVALID;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Surface::set_pixel(int x, int y, COLORREF color) {
    if (!contains(x, y))
        return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = color;
}

void Surface::fill(const RECT& rect, COLORREF color) {
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, width_);
    const int bottom = std::min(rect.bottom, height_);
    if (left >= right)
        return;
    for (int y = top; y < bottom; ++y) {
        COLORREF* row =
            pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        std::fill(row + left, row + right, color);
    }
}

void Surface::resize(int width, int height, COLORREF fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    std::vector<COLORREF> resized(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    const int keep_width = std::min(width, width_);
    const int keep_height = std::min(height, height_);
    for (int y = 0; y < keep_height; ++y) {
        std::copy_n(pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                    keep_width,
                    resized.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    }
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
}

}  // namespace platform
