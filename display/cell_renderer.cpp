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

// Draws the cells of the box whose bits are set in `which`; a set bit of `cells` draws live,
// a clear one dead. Rows are bytes: four rows per word, bit c of a row's byte is column c.
void draw_box_cells(CellPainter& painter, const Box& box, const std::uint32_t which[2]) {
    const int side = painter.cell_side();
    // A visible box lies within one box of the view, so its offsets are small signed values.
    const int left = static_cast<std::int32_t>(box.x - view_x) * side;
    const int top = static_cast<std::int32_t>(box.y - view_y) * side;
    for (int word = 0; word < 2; ++word) {
        if (which[word] == 0) {
            continue;
        }
        for (int row_in_word = 0; row_in_word < 4; ++row_in_word) {
            const unsigned shift = 8u * static_cast<unsigned>(row_in_word);
            unsigned row_bits = (which[word] >> shift) & 0xFFu;
            if (row_bits == 0) {
                continue;
            }
            const unsigned live_bits = (box.cells[word] >> shift) & 0xFFu;
            const int y = top + (word * 4 + row_in_word) * side;
            while (row_bits != 0) {
                const int column = std::countr_zero(row_bits);
                row_bits &= row_bits - 1;
                const int x = left + column * side;
                if (live_bits & (1u << column)) {
                    painter.draw_live(x, y);
                } else {
                    painter.draw_dead(x, y);
                }
            }
        }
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
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        const std::uint32_t changed[2] = {box->cells[0] ^ box->old_cells[0],
                                          box->cells[1] ^ box->old_cells[1]};
        if ((changed[0] | changed[1]) == 0 || !box_visible(box)) {
            continue;
        }
        draw_box_cells(painter, *box, changed);
    }
}

void paint_all(HDC dc) {
    CellPainter painter(dc, scale_shift, cells_3d, choose_draw_color(), CellPainter::Cells::live);
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        if ((box->cells[0] | box->cells[1]) == 0 || !box_visible(box)) {
            continue;
        }
        draw_box_cells(painter, *box, box->cells);
    }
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
