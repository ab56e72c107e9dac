// Filling a surface: exactly the rectangle's pixels take the colour, whatever the surface held
// before, in the pixels already of that colour as in the others.

#include "platform/core/surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win_gdi.h"

namespace platform_test {
namespace {

constexpr COLORREF W = RGB(255, 255, 255);
constexpr COLORREF B = RGB(0, 0, 255);
constexpr COLORREF G = RGB(0, 255, 0);

// Wider than a few blocks of compared pixels, with a tail after the last whole block.
constexpr int width = 37;
constexpr int height = 6;

struct FillCase {
    const char* name;
    // The pixels of another colour before the fill, as (x, y).
    std::vector<POINT> spots;
    RECT rect;
};

TEST(SurfaceFill, WritesTheRectangleWhateverItHeld) {
    const FillCase cases[] = {
        {"already the colour everywhere", {}, {0, 0, width, height}},
        {"one pixel differs in the last row's tail",
         {{width - 1, height - 1}},
         {0, 0, width, height}},
        {"one pixel differs in the first block", {{3, 0}}, {0, 0, width, height}},
        {"rows of the colour above rows that differ", {{20, 3}, {0, 5}}, {2, 1, width - 2, height}},
        {"differences outside the rectangle stay", {{0, 0}, {width - 1, 2}}, {1, 1, width - 1, 4}},
        {"rectangle partly off the surface", {{0, 0}, {36, 5}}, {-4, -2, 50, 9}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Surface surface(width, height, B);
        for (const POINT& spot : c.spots)
            surface.set_pixel(spot.x, spot.y, G);
        std::vector<COLORREF> expected(surface.data(), surface.data() + width * height);
        for (int y = std::max(c.rect.top, 0); y < std::min<int>(c.rect.bottom, height); ++y) {
            for (int x = std::max(c.rect.left, 0); x < std::min<int>(c.rect.right, width); ++x)
                expected[y * width + x] = B;
        }
        surface.fill(c.rect, B);
        const std::vector<COLORREF> filled(surface.data(), surface.data() + width * height);
        EXPECT_EQ(filled, expected);
    }
    // Filling with another colour after rows of the first.
    platform::Surface surface(width, height, W);
    surface.fill(RECT{0, 0, width, 2}, B);
    surface.fill(RECT{0, 0, width, height}, B);
    EXPECT_EQ(std::vector<COLORREF>(surface.data(), surface.data() + width * height),
              std::vector<COLORREF>(width * height, B));
}

}  // namespace
}  // namespace platform_test
