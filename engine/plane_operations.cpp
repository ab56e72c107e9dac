/*
 * Works on the whole plane through shared globals: the box list, the hash, the view origin and the
 * random seed. Scattering draws positions from the random sequence and sets cells one by one,
 * while centring only moves the view. Both finish by marking the boxes changed and requesting a
 * repaint.
 */
#include "engine/plane_operations.h"

#include <cstring>

#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/view_state.h"

namespace morvel {

uint32_t random_seed = 1;

uint32_t random_number() {
    // The product wraps modulo 2^32. From seed 1 the state becomes 22695478, whose bits 16..30
    // give the first draw, 346.
    random_seed = random_seed * 22695477u + 1u;
    return (random_seed >> 16) & 0x7FFF;
}

void clear_plane() {
    std::memset(box_hash, 0, box_hash_size * sizeof(Box*));
    free_all_boxes();
    engine_ui().repaint(UiWindow::status);
}

void randomize() {
    int32_t draws = shift_down(int32_t{client_width} * int32_t{client_height}, scale_shift + 6);
    const int32_t visible_rows = shift_down(client_height, scale_shift - 1);
    const int32_t visible_columns = shift_down(client_width, scale_shift - 1);
    // A window that shows no whole row or column of cells gets no cells.
    if (visible_rows > 0 && visible_columns > 0) {
        while (draws > 0) {
            const uint32_t y = view_y + random_number() % static_cast<uint32_t>(visible_rows);
            const uint32_t x = view_x + random_number() % static_cast<uint32_t>(visible_columns);
            // A nonzero result ends the scattering early; cells already set stay.
            if (set_cell(x, y) != 0) {
                break;
            }
            --draws;
        }
    }
    mark_all_changed(1);
}

void centre_image() {
    uint64_t sum_x = 0;
    uint64_t sum_y = 0;
    uint64_t boxes = 0;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        if (box->empty_gens == 0) {
            sum_x += box->x;
            sum_y += box->y;
            ++boxes;
        }
    }
    if (boxes == 0) {
        return;
    }
    const double average_x = static_cast<double>(sum_x) / static_cast<double>(boxes);
    const double average_y = static_cast<double>(sum_y) / static_cast<double>(boxes);
    // An average of 100 less a half width of 320 is -220. Going through int64_t wraps it to
    // 4294967076; casting a negative double straight to uint32_t is undefined.
    view_x = static_cast<uint32_t>(
        static_cast<int64_t>(average_x - shift_down(client_width, scale_shift)));
    view_y = static_cast<uint32_t>(
        static_cast<int64_t>(average_y - shift_down(client_height, scale_shift)));
    mark_all_changed(0);
}

void mark_all_changed(int also_boxes_view) {
    for (Box* box = box_list; box != nullptr; box = box->list_next) {
        box_mark_changed(box);
    }
    engine_ui().repaint(UiWindow::main);
    if (also_boxes_view != 0 && engine_ui().is_open(UiWindow::boxes_view)) {
        engine_ui().repaint(UiWindow::boxes_view);
    }
}

}  // namespace morvel
