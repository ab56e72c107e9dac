#include "app/about_dialog.h"

#include <algorithm>
#include <utility>

#include "app/about_life.h"
#include "engine/engine_heap.h"

namespace morvel {
namespace {

constexpr UINT about_timer_id = 1;
constexpr UINT about_tick_ms = 100;
constexpr std::int16_t ticks_per_snapshot = 20;
constexpr std::int16_t ticks_before_refill = 20;
constexpr int animation_half_size = 32;  // the animation is 64x64 pixels, two per cell
constexpr int background_probe_offset = 10;
constexpr COLORREF live_cell_color = RGB(255, 0, 0);
// The light grey that dialogs are erased with, for when the background cannot be read.
constexpr COLORREF dialog_grey = RGB(192, 192, 192);

// The grids come from the engine's heap, so that a test can make them fail as the engine's
// memory does.
std::uint8_t* take_grid() {
    auto* grid = static_cast<std::uint8_t*>(heap_allocate(about_grid_bytes));
    if (grid != nullptr) {
        std::fill_n(grid, about_grid_bytes, std::uint8_t{0});
    }
    return grid;
}

}  // namespace

using AboutEntry = MessageMapEntry<AboutDialog>;
constexpr AboutEntry AboutDialog::message_map[] = {
    AboutEntry::on_message<&AboutDialog::on_about_tick>(WM_TIMER),
    AboutEntry::end(),
};
static_assert(is_well_formed_map(AboutDialog::message_map));

AboutDialog::AboutDialog(WindowObject* parent_object) : Dialog(parent_object, about_dialog_id) {}

AboutDialog::~AboutDialog() {
    release_grids();
}

void AboutDialog::setup_window() {
    current_grid = take_grid();
    previous_grid = take_grid();
    snapshot_grid = take_grid();
    if (current_grid == nullptr || previous_grid == nullptr || snapshot_grid == nullptr) {
        release_grids();
        return;
    }
    SetTimer(hwnd, about_timer_id, about_tick_ms, nullptr);
    refill_countdown = 0;
    snapshot_phase = 0;
    about_random_fill(current_grid);

    // The 64x64 square is centred on the frame control, measured from the dialog window's
    // top-left corner below its caption, which is where the dialog's client area starts.
    RECT place{};
    GetWindowRect(GetDlgItem(hwnd, about_animation_place_id), &place);
    int x = (place.left + place.right) / 2 - animation_half_size;
    int y = (place.top + place.bottom) / 2 - animation_half_size;
    RECT dialog_rect{};
    GetWindowRect(hwnd, &dialog_rect);
    x -= dialog_rect.left;
    y -= dialog_rect.top + GetSystemMetrics(SM_CYCAPTION);
    origin_x = static_cast<std::int16_t>(x);
    origin_y = static_cast<std::int16_t>(y);
}

void AboutDialog::closing(int) {
    KillTimer(hwnd, about_timer_id);
    release_grids();
}

void AboutDialog::release_grids() {
    heap_release(current_grid);
    heap_release(previous_grid);
    heap_release(snapshot_grid);
    current_grid = previous_grid = snapshot_grid = nullptr;
}

LONG AboutDialog::on_about_tick(WPARAM, LPARAM) {
    if (current_grid == nullptr) {
        return 0;
    }
    const HDC dc = GetDC(hwnd);
    draw_changes(dc);
    ReleaseDC(hwnd, dc);

    if (++snapshot_phase == ticks_per_snapshot) {
        // The generation before the one on screen becomes the one to compare with.
        std::swap(previous_grid, snapshot_grid);
        snapshot_phase = 0;
    }
    const bool changed = about_step(current_grid, previous_grid, snapshot_grid);
    std::swap(current_grid, previous_grid);
    if (!changed && refill_countdown == 0) {
        refill_countdown = ticks_before_refill;
    }
    if (refill_countdown != 0 && --refill_countdown == 0) {
        about_random_fill(current_grid);
    }
    return 0;
}

void AboutDialog::draw_changes(HDC dc) const {
    COLORREF background =
        GetPixel(dc, origin_x - background_probe_offset, origin_y - background_probe_offset);
    if (background == CLR_INVALID) {
        background = dialog_grey;
    }
    const HBRUSH live = CreateSolidBrush(live_cell_color);
    const HBRUSH dead = CreateSolidBrush(background);
    const HPEN previous_pen = SelectObject(dc, HPEN{GetStockObject(NULL_PEN)});
    const HBRUSH previous_brush = SelectObject(dc, live);
    for (int i = 0; i < about_grid_side - 2; ++i) {
        for (int j = 0; j < about_grid_side - 2; ++j) {
            const int cell = (i + 1) * about_grid_side + (j + 1);
            if (current_grid[cell] == previous_grid[cell]) {
                continue;
            }
            SelectObject(dc, current_grid[cell] != 0 ? live : dead);
            // With the null pen, Rectangle fills right - left - 1 pixels: 2x2 here.
            Rectangle(dc, origin_x + 2 * j, origin_y + 2 * i, origin_x + 2 * j + 3,
                      origin_y + 2 * i + 3);
        }
    }
    SelectObject(dc, previous_brush);
    SelectObject(dc, previous_pen);
    DeleteObject(live);
    DeleteObject(dead);
}

}  // namespace morvel
