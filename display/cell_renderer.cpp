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

// Calls draw(x, y, live) for the cells of the box whose bits are set in `which`, (x, y) being
// the cell's top-left pixel and live the cell's bit of `cells`. Rows are bytes: four rows per
// word, bit c of a row's byte is column c.
template <typename DrawCell>
void draw_box_cells(const Box& box, int side, const std::uint32_t which[2], DrawCell& draw) {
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
                draw(left + column * side, y, (live_bits >> column) & 1u);
            }
        }
    }
}

// For every visible box: which(box) gives the bits of the cells to draw, and draw_box_cells
// draws them with the painter. The mode is chosen once per paint, so that at scale 1 the cell
// loop is a plain pixel write.
template <typename CellsToDraw>
void draw_visible_boxes(CellPainter& painter, CellsToDraw which) {
    const auto each_box = [&](auto draw) {
        const int side = painter.cell_side();
        for (const Box* box = box_list; box != nullptr; box = box->list_next) {
            // The list goes through memory in no order; asking for the next record (both its
            // lines: cells and links) now lets its load overlap the drawing of this one.
            if (const Box* next = box->list_next) {
                __builtin_prefetch(next);
                __builtin_prefetch(reinterpret_cast<const char*>(next) + 64);
            }
            const std::uint32_t bits[2] = {which(*box, 0), which(*box, 1)};
            if ((bits[0] | bits[1]) == 0 || !box_visible(box)) {
                continue;
            }
            draw_box_cells(*box, side, bits, draw);
        }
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
    draw_visible_boxes(painter, [](const Box& box, int word) {
        return box.cells[word] ^ box.old_cells[word];
    });
}

void paint_all(HDC dc) {
    CellPainter painter(dc, scale_shift, cells_3d, choose_draw_color(), CellPainter::Cells::live);
    draw_visible_boxes(painter, [](const Box& box, int word) { return box.cells[word]; });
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
