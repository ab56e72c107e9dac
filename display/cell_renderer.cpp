#include "display/cell_renderer.h"

#include <bit>
#include <limits>

#include "display/blend_table.h"
#include "display/cell_painter.h"
#include "display/companion_windows.h"
#include "display/display_settings.h"
#include "display/run_state.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/record_order.h"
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
    return shifted > 0 && std::int64_t{shifted} < limit;
}

// A box's cells (or old cells) as one word: bit 8r + c is the cell in row r, column c.
std::uint64_t as_one_word(const std::uint32_t (&words)[2]) {
    return std::uint64_t{words[0]} | (std::uint64_t{words[1]} << 32);
}

// Calls draw(x, y, live) for the cells of the box whose bits are set in `which`, (x, y) being
// the cell's top-left pixel and live the cell's bit of the box's cells; `which` is laid out as
// as_one_word lays out the cells.
template <typename DrawCell>
void draw_box_cells(const Box& box, int side, std::uint64_t which, DrawCell& draw) {
    // A visible box lies within one box of the view, so its offsets are small signed values.
    const int left = static_cast<std::int32_t>(box.x - view_x) * side;
    const int top = static_cast<std::int32_t>(box.y - view_y) * side;
    const std::uint64_t live = as_one_word(box.cells);
    // One loop over the box's cells rather than one per row: the loop's end is the one branch
    // that cannot be foreseen, and it comes once per box.
    while (which != 0) {
        const int bit = std::countr_zero(which);
        which &= which - 1;
        draw(left + (bit & 7) * side, top + (bit >> 3) * side,
             static_cast<unsigned>(live >> bit) & 1u);
    }
}

// For every visible box: which(box) gives the bits of the cells to draw, and draw_box_cells
// draws them with the painter. The mode is chosen once per paint, so that at scale 1 the cell
// loop is a plain pixel write.
template <typename CellsToDraw>
void draw_visible_boxes(CellPainter& painter, CellsToDraw which) {
    const auto each_box = [&](auto draw) {
        const int side = painter.cell_side();
        // In record order the boxes come close to row by row, so the surface's lines are
        // written in order rather than all over the picture.
        for_each_box_in_record_order([&](const Box* box) {
            const std::uint64_t bits = which(*box);
            if (bits != 0 && box_visible(box)) {
                draw_box_cells(*box, side, bits, draw);
            }
        });
    };
    if (painter.mode() == DrawMode::pixel) {
        each_box([&painter](int x, int y, unsigned live) { painter.draw_pixel(x, y, live); });
    } else {
        each_box([&painter](int x, int y, unsigned live) {
            if (live) {
                painter.draw_live(x, y);
            } else {
                painter.draw_dead(x, y);
            }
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
    draw_visible_boxes(painter, [](const Box& box) {
        return as_one_word(box.cells) ^ as_one_word(box.old_cells);
    });
}

void paint_all(HDC dc) {
    CellPainter painter(dc, scale_shift, cells_3d, choose_draw_color(), CellPainter::Cells::live);
    draw_visible_boxes(painter, [](const Box& box) { return as_one_word(box.cells); });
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
