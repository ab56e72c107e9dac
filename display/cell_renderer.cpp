#include "display/cell_renderer.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <span>
#include <type_traits>

#include "display/blend_table.h"
#include "display/cell_painter.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/life_plane.h"
#include "engine/view_state.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace morvel {

namespace {

// The view's size in cells, from the client size in pixels as the view state keeps it (signed
// 16-bit, shifted with its sign). Below 1x1 it is the cells of the whole pixels, which may pass
// the 16-bit range.
std::int32_t view_cells(std::int16_t client_pixels) {
    if (scale_shift < 1) {
        return shift_down(client_pixels, scale_shift - 1);
    }
    return static_cast<std::int16_t>(client_pixels >> (scale_shift - 1));
}

// The part of the plane that the client area shows: its top-left cell, and its size in cells.
// Below 1x1 the origin is view_x and view_y rounded down to the side of a pixel's block, so
// that every pixel shows one aligned block of cells.
struct ViewCells {
    std::uint32_t origin_x;
    std::uint32_t origin_y;
    std::int32_t columns;
    std::int32_t rows;
};

ViewCells view_of_cells() {
    const std::uint32_t block_mask =
        scale_shift < 1 ? ~((std::uint32_t{1} << (1 - scale_shift)) - 1) : ~std::uint32_t{0};
    return ViewCells{view_x & block_mask, view_y & block_mask, view_cells(client_width),
                     view_cells(client_height)};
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
// bits of the live cells, both laid out as as_one_word lays out the cells. Below 1x1 the bits
// are the box's pixels, laid out the same way: bit 8r + c is the pixel in row r, column c.
struct BoxToDraw {
    int left;
    int top;
    std::uint64_t which;
    std::uint64_t live;
};

// What a box has to draw: the bits to draw and the live ones among them.
struct Bits {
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

// For every visible box of the view: bits(box) gives the bits to draw and the live ones, and
// draw_box(box to draw) draws them; place(offset) turns a box's offset in cells from the view's
// origin into pixels.
//
// The records are walked in their order, which is close to row by row for a plane made row by
// row, so the surface's lines are written in order rather than all over the picture. The walk
// goes in two passes over a run of records: the first notes the boxes with cells to draw, with
// no branch on the plane (whether a record is in use, visible or changed are masks, and every
// box is written to the list, which only moves on past one to keep); the second draws the boxes
// noted. On a settled plane most boxes have nothing to draw and those that have are few, so a
// branch per box would be mispredicted about as often as it is taken.
template <typename BitsToDraw, typename Place, typename DrawBox>
void draw_visible_boxes(const ViewCells& view, BitsToDraw bits, Place place, DrawBox draw_box) {
    static const Box no_box{};
    const std::int32_t columns = view.columns;
    const std::int32_t rows = view.rows;
    const std::uint32_t origin_x = view.origin_x;
    const std::uint32_t origin_y = view.origin_y;
    constexpr std::size_t run = 256;
    BoxToDraw noted[run];
    const std::span<Box* const> slots = boxes_in_memory_order();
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
            const Bits box_bits = bits(*box);
            noted[count] = BoxToDraw{place(dx), place(dy),
                                     box_bits.which & (std::uint64_t{0} - visible), box_bits.live};
            count += noted[count].which != 0;
        }
        for (std::size_t k = 0; k < count; ++k) {
            draw_box(noted[k]);
        }
    }
}

// The pixels of a box below 1x1, where a pixel shows a block of `side` x `side` cells (2, 4 or
// 8; the box is then 4, 2 or 1 pixels square): a pixel's bit is set when any cell of its block is.
// The cells are laid out as as_one_word lays them out, and so are the pixels. The columns of a
// block are taken together first, then its rows, then the bits moved together.
template <int side>
std::uint64_t block_pixels(std::uint64_t cells) {
    if constexpr (side == 2) {
        std::uint64_t x = (cells | (cells >> 1)) & 0x5555555555555555;  // even columns
        x = (x | (x >> 8)) & 0x00FF00FF00FF00FF;                        // even rows
        x = (x | (x >> 1)) & 0x3333333333333333;  // the four columns of a row together
        x = (x | (x >> 2)) & 0x0F0F0F0F0F0F0F0F;
        x = (x | (x >> 8)) & 0x0000FFFF0000FFFF;  // the four rows together
        return (x | (x >> 16)) & 0x00000000FFFFFFFF;
    } else if constexpr (side == 4) {
        std::uint64_t x = cells | (cells >> 1);
        x = (x | (x >> 2)) & 0x1111111111111111;  // columns 0 and 4
        x = x | (x >> 8);
        x = (x | (x >> 16)) & 0x000000FF000000FF;  // rows 0 and 4
        x = (x | (x >> 3)) & 0x0000000300000003;
        return (x | (x >> 24)) & 0x0000000000000303;
    } else {
        return cells != 0;
    }
}

// Whether any cell of the 16 x 16 block whose top-left cell is (x, y) is live: the block is the
// four boxes from that origin.
bool block_of_four_live(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t origins[4][2] = {{x, y}, {x + 8, y}, {x, y + 8}, {x + 8, y + 8}};
    for (const auto& origin : origins) {
        const Box* box = find_box_at_origin(origin[0], origin[1]);
        if (box != nullptr && (box->cells[0] | box->cells[1]) != 0) {
            return true;
        }
    }
    return false;
}

// Below 1x1: a pixel for each block of cells, lit when any cell of the block is live, in one
// flat colour. The boxes are noted as at 1x1, by the cells which(box) gives; only a noted box's
// pixels are worked out, from its cells now and its cells before (the live cells without the
// ones to draw: none before, for a paint of all cells), and those that differ are drawn. A box
// holds whole blocks up to 1:8. At 1:16 a block is four boxes: a box whose cells all died leaves
// its pixel lit when one of the other three still has a live cell.
template <int side, typename CellsToDraw>
void draw_blocks(HDC dc, COLORREF live_color, CellsToDraw which) {
    constexpr int shift = std::countr_zero(unsigned{side});
    const ViewCells view = view_of_cells();
    const auto bits = [&which](const Box& box) { return Bits{which(box), as_one_word(box.cells)}; };
    const auto place = [](std::uint32_t offset) {
        return static_cast<std::int32_t>(offset) >> shift;
    };
    const COLORREF dead_color = background_color;
    if constexpr (side == 16) {
        draw_visible_boxes(view, bits, place, [&](const BoxToDraw& box) {
            const bool now = box.live != 0;
            if (now == ((box.live ^ box.which) != 0)) {
                return;
            }
            const bool lit =
                now || block_of_four_live(view.origin_x + 16 * static_cast<std::uint32_t>(box.left),
                                          view.origin_y + 16 * static_cast<std::uint32_t>(box.top));
            SetPixel(dc, box.left, box.top, lit ? live_color : dead_color);
        });
    } else {
        draw_visible_boxes(view, bits, place, [&](const BoxToDraw& box) {
            const std::uint64_t now = block_pixels<side>(box.live);
            const std::uint64_t changed = now ^ block_pixels<side>(box.live ^ box.which);
            if (changed != 0) {
                SetPixelBlock(dc, box.left, box.top, changed, now, live_color, dead_color);
            }
        });
    }
}

template <typename CellsToDraw>
void draw_blocks_at_scale(HDC dc, COLORREF live_color, CellsToDraw which) {
    switch (scale_shift) {
        case 0:
            draw_blocks<2>(dc, live_color, which);
            break;
        case -1:
            draw_blocks<4>(dc, live_color, which);
            break;
        case -2:
            draw_blocks<8>(dc, live_color, which);
            break;
        default:
            draw_blocks<16>(dc, live_color, which);
            break;
    }
}

// Draws the cells which(box) gives for every visible box with the painter. The mode is chosen
// once per paint. At scale 1 a box's cells are its pixels, so a box is drawn with one call that
// sets each of its changed pixels to one of two colours.
template <typename CellsToDraw>
void draw_cells(CellPainter& painter, CellsToDraw which) {
    const ViewCells view = view_of_cells();
    const auto bits = [&which](const Box& box) { return Bits{which(box), as_one_word(box.cells)}; };
    if (painter.mode() == DrawMode::pixel) {
        const HDC dc = painter.dc();
        const COLORREF dead_color = painter.pixel_color(0);
        const COLORREF live_color = painter.pixel_color(1);
        draw_visible_boxes(
            view, bits, [](std::uint32_t offset) { return static_cast<std::int32_t>(offset); },
            [dc, dead_color, live_color](const BoxToDraw& box) {
                SetPixelBlock(dc, box.left, box.top, box.which, box.live, live_color, dead_color);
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
        const auto pixel_side = static_cast<std::uint32_t>(side);
        draw_visible_boxes(
            view, bits,
            [pixel_side](std::uint32_t offset) {
                return static_cast<std::int32_t>(offset * pixel_side);
            },
            [side, &draw_cell](const BoxToDraw& box) { draw_box_cells(box, side, draw_cell); });
    }
}

}  // namespace

bool box_visible(const Box* box) {
    const ViewCells view = view_of_cells();
    return within_margin(box->x - view.origin_x, view.columns) &&
           within_margin(box->y - view.origin_y, view.rows);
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
    if (scale_shift < 1) {
        draw_blocks_at_scale(dc, choose_draw_color(), [](const Box& box) {
            return as_one_word(box.cells) ^ as_one_word(box.old_cells);
        });
        return;
    }
    CellPainter painter(dc, scale_shift, cells_3d, choose_draw_color(),
                        CellPainter::Cells::live_and_dead);
    draw_cells(painter,
               [](const Box& box) { return as_one_word(box.cells) ^ as_one_word(box.old_cells); });
}

void paint_all(HDC dc) {
    if (scale_shift < 1) {
        draw_blocks_at_scale(dc, choose_draw_color(),
                             [](const Box& box) { return as_one_word(box.cells); });
        return;
    }
    CellPainter painter(dc, scale_shift, cells_3d, choose_draw_color(), CellPainter::Cells::live);
    draw_cells(painter, [](const Box& box) { return as_one_word(box.cells); });
}

void paint_cell(HDC dc, std::uint32_t x, std::uint32_t y, int live) {
    // Below 1x1 no cell is drawn alone: its pixel shows other cells too.
    if (scale_shift < 1) {
        return;
    }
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
