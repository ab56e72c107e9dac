#pragma once
// The three raised-cell bitmaps, a grey button whatever the cell colour, as bitmap resources
// that the program's resource table includes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win_resources.h"
#include "platform/win_types.h"

namespace morvel {

inline constexpr WORD raised_cell_bitmap_16 = 1;  // 16 x 16, scale 5
inline constexpr WORD raised_cell_bitmap_8 = 2;   // 8 x 8, scale 4
inline constexpr WORD raised_cell_bitmap_4 = 3;   // 4 x 4, scale 3

// The bitmap resource of a scale from 3 to 5.
inline constexpr WORD raised_cell_bitmap(std::int16_t scale) {
    return scale >= 5 ? raised_cell_bitmap_16
                      : (scale == 4 ? raised_cell_bitmap_8 : raised_cell_bitmap_4);
}

namespace raised_cell_detail {

// W white, L light grey, D dark grey, K black; rows top to bottom.
template <std::size_t Side>
consteval std::array<COLORREF, Side * Side> pixels_of(const char* const (&rows)[Side]) {
    std::array<COLORREF, Side * Side> pixels{};
    for (std::size_t y = 0; y < Side; ++y) {
        if (std::char_traits<char>::length(rows[y]) != Side) {
            throw "a row of a raised-cell bitmap has the wrong length";
        }
        for (std::size_t x = 0; x < Side; ++x) {
            const char shade = rows[y][x];
            pixels[y * Side + x] = shade == 'W'   ? RGB(255, 255, 255)
                                   : shade == 'L' ? RGB(192, 192, 192)
                                   : shade == 'D' ? RGB(128, 128, 128)
                                                  : RGB(0, 0, 0);
        }
    }
    return pixels;
}

inline constexpr const char* rows_16[16] = {
    "WWWWWWWWWWWWWWWD", "WWWWWWWWWWWWWWDD", "WWLLLLLLLLLLLLDD", "WWLLLLLLLLLLLLDD",
    "WWLLLLLLLLLLLLDD", "WWLLLLLLLLLLLLDD", "WWLLLLLLLLLLLLDD", "WWLLLLLLLLLLLLDD",
    "WWLLLLLLLLLLLLDD", "WWLLLLLLLLLLLLDD", "WWLLLLLLLLLLLLDD", "WWLLLLLLLLLLLLDD",
    "WWLLLLLLLLLLLLDD", "WWLLLLLLLLLLLLDD", "WDDDDDDDDDDDDDKD", "DDDDDDDDDDDDDDDK",
};
inline constexpr const char* rows_8[8] = {
    "WWWWWWWD", "WLLLLLDD", "WLLLLLDD", "WLLLLLDD", "WLLLLLDD", "WLLLLLDD", "WDDDDDKD", "DDDDDDDK",
};
inline constexpr const char* rows_4[4] = {"WWWD", "WLLD", "WLLD", "DDDK"};

inline constexpr auto pixels_16 = pixels_of(rows_16);
inline constexpr auto pixels_8 = pixels_of(rows_8);
inline constexpr auto pixels_4 = pixels_of(rows_4);

}  // namespace raised_cell_detail

inline constexpr BitmapTemplate raised_cell_bitmaps[] = {
    {raised_cell_bitmap_16, 16, 16, raised_cell_detail::pixels_16},
    {raised_cell_bitmap_8, 8, 8, raised_cell_detail::pixels_8},
    {raised_cell_bitmap_4, 4, 4, raised_cell_detail::pixels_4},
};

}  // namespace morvel
