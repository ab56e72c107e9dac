#include "display/cell_renderer.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <span>
#include <type_traits>

#include "display/blend_table.h"
#include "display/cell_painter.h"
#include "display/companion_windows.h"
#include "display/display_settings.h"
#include "display/run_state.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/record_order.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace morvel {

namespace {

// The view's size in cells, from the client size in pixels as the view state keeps it (signed
// 16-bit, shifted with its sign).
std::int32_t view_cells(std::int16_t client_pixels) {
    return static_cast<std::int16_t>(client_pixels >> (scale_shift - 1));
}

// Whether offset + 8 (modulo 2^32) lies strictly between 0 and cells + 16.
bool within_margin(std::uint32_t offset, std::int32_t cells) {
    const std::int64_t limit = std::int64_t{cells} + 16;
    const std::uint32_t shifted = offset + 8;
    // Both tests are made, with no branch between them: the renderer tests every box.
    return (shifted > 0) & (std::int64_t{shifted} < limit);
}

// A box's cells (or old cells) as one word: bit 8r + c is the cell in row r, column c.
std::uint64_t as_one_word(const std::uint32_t (&words)[2]) {
    return std::uint64_t{words[0]} | (std::uint64_t{words[1]} << 32);
}

// The cells of one box to draw: the box's top-left pixel, the bits of the cells to draw and the
// bits of the live cells, both laid out as as_one_word lays out the cells.
struct BoxToDraw {
    int left;
    int top;
    std::uint64_t which;
    std::uint64_t live;
};

// Calls draw(x, y, live) for the cells of the box, (x, y) being the cell's top-left pixel and
// live 1 for a live cell. One loop over the box's cells rather than one per row: the loop's end
// is the one branch that cannot be foreseen, and it comes once per box.
template <typename Side, typename DrawCell>
void draw_box_cells(const BoxToDraw& box, Side side, DrawCell& draw) {
    std::uint64_t which = box.which;
    while (which != 0) {
        const int bit = std::countr_zero(which);
        which &= which - 1;
        draw(box.left + (bit & 7) * side, box.top + (bit >> 3) * side,
             static_cast<unsigned>(box.live >> bit) & 1u);
    }
}

// For every visible box: which(box) gives the bits of the cells to draw, and draw_box(box to
// draw) draws them; side is the cell's side in pixels.
//
// The records are walked in their order, which is close to row by row for a plane made row by
// row, so the surface's lines are written in order rather than all over the picture. The walk
// goes in two passes over a run of records: the first notes the boxes with cells to draw, with
// no branch on the plane (whether a record is in use, visible or changed are masks, and every
// box is written to the list, which only moves on past one to keep); the second draws the boxes
// noted. On a settled plane most boxes have nothing to draw and those that have are few, so a
// branch per box would be mispredicted about as often as it is taken.
template <typename CellsToDraw, typename Side, typename DrawBox>
void draw_visible_boxes(CellsToDraw which, Side side, DrawBox draw_box) {
    static const Box no_box{};
    const std::int32_t columns = view_cells(client_width);
    const std::int32_t rows = view_cells(client_height);
    const std::uint32_t origin_x = view_x;
    const std::uint32_t origin_y = view_y;
    constexpr std::size_t run = 256;
    BoxToDraw noted[run];
    const std::span<Box* const> slots = record_slots();
    for (std::size_t start = 0; start < slots.size(); start += run) {
        const std::size_t end = std::min(slots.size(), start + run);
        std::size_t count = 0;
        for (std::size_t i = start; i < end; ++i) {
            // A record not in use reads as an empty box, chosen by a mask rather than a branch.
            const auto slot = reinterpret_cast<std::uintptr_t>(slots[i]);
            const std::uintptr_t unused = std::uintptr_t{0} - std::uintptr_t{slot == 0};
            const Box* box = reinterpret_cast<const Box*>(
                slot | (unused & reinterpret_cast<std::uintptr_t>(&no_box)));
            const std::uint32_t dx = box->x - origin_x;
            const std::uint32_t dy = box->y - origin_y;
            const bool visible = within_margin(dx, columns) & within_margin(dy, rows);
            // A visible box lies within one box of the view, so its offsets are small signed
            // values; the others' offsets are computed without overflow and never used.
            const auto pixel_side = static_cast<std::uint32_t>(side);
            noted[count] =
                BoxToDraw{static_cast<std::int32_t>(dx * pixel_side),
                          static_cast<std::int32_t>(dy * pixel_side),
                          which(*box) & (std::uint64_t{0} - visible), as_one_word(box->cells)};
            count += noted[count].which != 0;
        }
        for (std::size_t k = 0; k < count; ++k) {
            draw_box(noted[k]);
        }
    }
}

// Draws the cells which(box) gives for every visible box with the painter. The mode is chosen
// once per paint. At scale 1 a box's cells are its pixels, so a box is drawn with one call that
// sets each of its changed pixels to one of two colours.
template <typename CellsToDraw>
void draw_cells(CellPainter& painter, CellsToDraw which) {
    if (painter.mode() == DrawMode::pixel) {
        const HDC dc = painter.dc();
        const COLORREF dead_color = painter.pixel_color(0);
        const COLORREF live_color = painter.pixel_color(1);
        draw_visible_boxes(which, std::integral_constant<int, 1>{},
                           [dc, dead_color, live_color](const BoxToDraw& box) {
                               SetPixelBlock(dc, box.left, box.top, box.which, box.live, live_color,
                                             dead_color);
                           });
    } else {
        const int side = painter.cell_side();
        const auto draw_cell = [&painter](int x, int y, unsigned live) {
            if (live) {
                painter.draw_live(x, y);
            } else {
                painter.draw_dead(x, y);
            }
        };
        draw_visible_boxes(which, side, [side, &draw_cell](const BoxToDraw& box) {
            draw_box_cells(box, side, draw_cell);
        });
    }
}

}  // namespace

bool box_visible(const Box* box) {
    return within_margin(box->x - view_x, view_cells(client_width)) &&
           within_margin(box->y - view_y, view_cells(client_height));
}

void paint_changed(HDC dc) {
    if (status_hwnd) {
        InvalidateRect(status_hwnd, nullptr, TRUE);
    }
    if (run_state == run_hidden) {
        return;
    }
    if (generation_count % 10 == 0 && show_boxes_view && boxes_view_hwnd) {
        InvalidateRect(boxes_view_hwnd, nullptr, TRUE);
    }
    CellPainter painter(dc, scale_shift, cells_3d, choose_draw_color(),
                        CellPainter::Cells::live_and_dead);
    draw_cells(painter,
               [](const Box& box) { return as_one_word(box.cells) ^ as_one_word(box.old_cells); });
}

void paint_all(HDC dc) {
    CellPainter painter(dc, scale_shift, cells_3d, choose_draw_color(), CellPainter::Cells::live);
    draw_cells(painter, [](const Box& box) { return as_one_word(box.cells); });
}

void paint_cell(HDC dc, std::uint32_t x, std::uint32_t y, int live) {
    // The cell's pixel, from its signed offset from the view. One that lies beyond the 16-bit
    // pixel range is far outside any client area, so it is left out rather than wrapped round
    // onto the screen.
    const std::int64_t side = cell_pixels(scale_shift);
    const std::int64_t left = std::int64_t{static_cast<std::int32_t>(x - view_x)} * side;
    const std::int64_t top = std::int64_t{static_cast<std::int32_t>(y - view_y)} * side;
    constexpr std::int64_t lowest = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int16_t>::max();
    if (left < lowest || left > highest || top < lowest || top > highest) {
        return;
    }
    CellPainter painter(dc, scale_shift, cells_3d, cell_color,
                        live ? CellPainter::Cells::live : CellPainter::Cells::dead);
    if (live) {
        painter.draw_live(static_cast<int>(left), static_cast<int>(top));
    } else {
        painter.draw_dead(static_cast<int>(left), static_cast<int>(top));
    }
}

}  // namespace morvel
