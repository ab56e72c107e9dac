/*
 * Turns a generation number into a live-cell colour by interpolating between neighbouring entries
 * of a table shared through the display state. Refilling the defaults goes through the same
 * bounded append as any other colour, and the drawing colour is picked from the blend on request.
 */
#include "display/blend_table.h"

#include <initializer_list>
#include <iterator>

#include "display/display_state.h"
#include "engine/life_plane.h"

namespace morvel {

namespace {

constexpr COLORREF default_blend_colors[] = {
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
    RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255),
};
constexpr std::uint16_t default_blend_count = std::size(default_blend_colors);

// The component at bit `shift` of the colour.
std::uint32_t component(COLORREF color, unsigned shift) {
    return (color >> shift) & 0xFF;
}

}  // namespace

void set_default_blend_table() {
    // Zeroing the count is enough to empty the table; the appends then overwrite from index 0.
    blend_count = 0;
    for (const COLORREF color : default_blend_colors) {
        append_blend_color(color);
    }
    col_speed = default_col_speed;
}

bool append_blend_color(COLORREF color) {
    if (blend_count >= max_blend_colors) {
        return false;
    }
    blend_colors[blend_count++] = color;
    return true;
}

COLORREF blend_color(std::uint16_t generation) {
    const std::uint32_t speed = col_speed;
    // A count above the table's size can only come from a careless writer; the table ends there.
    const std::uint32_t count = blend_count < max_blend_colors ? blend_count : max_blend_colors;
    // Must come before the divisions and remainders below, which would otherwise divide by zero.
    if (speed == 0 || count == 0) {
        return cell_color;
    }
    // With speed 32 and the six default colours, generation 200 gives phase 6 and into 8: a
    // quarter of the way from red to green, RGB(191, 63, 0).
    const std::uint32_t phase = generation / speed;
    const std::uint32_t into = generation % speed;
    const COLORREF from = blend_colors[phase % count];
    const COLORREF to = blend_colors[(phase + 1) % count];
    COLORREF result = 0;
    for (const unsigned shift : {0u, 8u, 16u}) {
        // At most 65535 * 255 + 0: fits 32 bits.
        const std::uint32_t mixed =
            ((speed - into) * component(from, shift) + into * component(to, shift)) / speed;
        result |= mixed << shift;
    }
    return result;
}

COLORREF choose_draw_color() {
    draw_color =
        color_advance ? blend_color(static_cast<std::uint16_t>(generation_count)) : cell_color;
    return draw_color;
}

}  // namespace morvel
