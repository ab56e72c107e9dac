#pragma once
// Drawing on window surfaces and bitmaps.
//
// Every window's client area is a 32-bit surface of COLORREF pixels kept by the window system.
// Rectangles, pixels and blits are drawn by our own code; text is drawn by the backend into the
// surface and recorded (window, position, text, colour) for tests.

#include <bit>
#include <cstdint>

#include "platform/platform_state.h"
#include "platform/win_types.h"

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

inline constexpr DWORD SRCCOPY = 0x00CC0020;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// White, light grey, grey, dark grey, black and hollow brushes; white, black and null pens.
// Stock objects are never deleted.
HGDIOBJ GetStockObject(int object);
HBRUSH CreateSolidBrush(COLORREF color);
// PS_SOLID pens of width 1 (wider pens draw 1 pixel wide) and PS_NULL.
HPEN CreatePen(int style, int width, COLORREF color);
// Deletes a brush, pen or bitmap; a stock object or an object still selected into a device
// context is left alone (FALSE).
BOOL DeleteObject(HGDIOBJ object);
// Selects a brush, pen or bitmap (a bitmap only into a memory device context) and returns the
// object of the same kind that it replaces.
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HPEN SelectObject(HDC dc, HPEN pen);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

namespace platform {

// SetPixel the long way: finds the device context and its surface, and fills in the shortcut.
COLORREF set_pixel_resolving(HDC dc, int x, int y, COLORREF color);
// SetPixelBlock the long way, pixel by pixel, clipped; fills in the shortcut.
void set_pixel_block_resolving(HDC dc, int x, int y, std::uint64_t which, std::uint64_t ones,
                               COLORREF one_color, COLORREF zero_color);

}  // namespace platform

// Returns the colour set, or CLR_INVALID outside the clip rectangle. Inline for the device
// context drawn on last (see PixelShortcut).
inline COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    const platform::PixelShortcut& shortcut = platform::pixel_shortcut;
    const auto column = static_cast<std::uint64_t>(x - shortcut.left);
    const auto row = static_cast<std::uint64_t>(y - shortcut.top);
    if (dc.value() != shortcut.dc || column >= shortcut.width || row >= shortcut.height)
        return platform::set_pixel_resolving(dc, x, y, color);
    color &= 0x00FFFFFF;
    shortcut.pixels[y * shortcut.row_pixels + x] = color;
    return color;
}

// Sets pixels of the 8 x 8 block whose top-left pixel is (x, y), as SetPixel would set each: bit
// 8r + c of `which` selects the pixel in row r, column c, and the same bit of `ones` chooses
// one_color (1) or zero_color (0) for it. The pixels not selected are left alone. For a renderer
// that keeps its picture in 8 x 8 blocks of bits: one check of the block instead of one per pixel,
// and no branch per pixel on its colour.
inline void SetPixelBlock(HDC dc, int x, int y, std::uint64_t which, std::uint64_t ones,
                          COLORREF one_color, COLORREF zero_color) {
    const platform::PixelShortcut& shortcut = platform::pixel_shortcut;
    const auto column = static_cast<std::uint64_t>(x - shortcut.left);
    const auto row = static_cast<std::uint64_t>(y - shortcut.top);
    // The first tests keep the sums from wrapping round.
    if (dc.value() != shortcut.dc || column >= shortcut.width || row >= shortcut.height ||
        column + 8 > shortcut.width || row + 8 > shortcut.height) {
        platform::set_pixel_block_resolving(dc, x, y, which, ones, one_color, zero_color);
        return;
    }
    one_color &= 0x00FFFFFF;
    const COLORREF difference = one_color ^ (zero_color & 0x00FFFFFF);
    zero_color &= 0x00FFFFFF;
    COLORREF* const block = shortcut.pixels + y * shortcut.row_pixels + x;
    const std::int64_t row_pixels = shortcut.row_pixels;
    while (which != 0) {
        const int bit = std::countr_zero(which);
        which &= which - 1;
        const COLORREF chosen = 0u - static_cast<COLORREF>((ones >> bit) & 1);
        block[(bit >> 3) * row_pixels + (bit & 7)] = zero_color ^ (difference & chosen);
    }
}

// CLR_INVALID outside the surface.
COLORREF GetPixel(HDC dc, int x, int y);
// With a pen: the outline on columns left and right - 1, rows top and bottom - 1, the inside
// filled with the brush. With the null pen: the brush fills left..right - 2 by top..bottom - 2.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Fills left..right - 1 by top..bottom - 1 with the brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// A memory device context with a 1x1 bitmap selected until another is.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap from the program's resource table (a new copy on each load).
HBITMAP LoadBitmap(HINSTANCE instance, ResourceName bitmap);
// SRCCOPY only; the copy is clipped to both surfaces and the destination's clip rectangle.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
            int source_y, DWORD operation);

// Draws text with the device context's font (the window's font, or the default font) at (x, y),
// the top-left corner of the text. In OPAQUE mode the text's box is first filled with the
// background colour. The core keeps no record of it (the headless backend keeps the newest texts
// drawn, for tests).
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// Width in the low word and height in the high word, from the backend's font metrics.
DWORD GetTextExtent(HDC dc, LPCSTR text, int count);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
