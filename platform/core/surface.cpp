#include "platform/core/surface.h"

#include <algorithm>

#include "platform/win_gdi.h"

namespace platform {

namespace {

// Whether every pixel in [first, last) is the colour. Blocks of pixels are compared with no
// branch inside a block, so that the test runs at the speed of reading memory.
bool holds_only(const COLORREF* first, const COLORREF* last, COLORREF color) {
    constexpr std::ptrdiff_t block = 16;
    while (last - first >= block) {
        COLORREF differences = 0;
        for (std::ptrdiff_t i = 0; i < block; ++i)
            differences |= first[i] ^ color;
        if (differences != 0)
            return false;
        first += block;
    }
    COLORREF differences = 0;
    for (; first != last; ++first)
        differences |= *first ^ color;
    return differences == 0;
}

}  // namespace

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
    int y = top;
    // Rows that already hold the colour are only read: a window erased again and again (a
    // status line under a running count) then dirties no memory. The first row that differs
    // ends the reading; from there on every row is written.
    for (; y < bottom; ++y) {
        const COLORREF* row =
            pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        if (!holds_only(row + left, row + right, color))
            break;
    }
    for (; y < bottom; ++y) {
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
