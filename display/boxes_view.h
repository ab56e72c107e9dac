#pragma once
// The Boxes View: an overview of the whole population, one pixel per box of 8 x 8 cells, in a
// small top-level window owned by the main window. A left click there centres the main view on
// the point clicked; a right click centres the overview itself. Keys typed in it act as in the
// main window, and its close box only hides it.

#include <cstdint>

#include "framework/message_map.h"
#include "framework/window.h"
#include "platform/win_types.h"

namespace morvel {

// The main window's command that shows or hides the Boxes View ("&View BoxWindow"); the Boxes
// View's close box sends it.
inline constexpr WORD view_boxes_window_command = 9;

class BoxesView : public Window {
  public:
    // Placed at boxes_view_rect; created hidden unless show_boxes_view is set.
    explicit BoxesView(WindowObject* parent);

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    static const MessageMapEntry<BoxesView> message_map[];

    // Sets boxes_view_hwnd, shows or hides the window, and centres the overview on the main view.
    void setup_window() override;
    // Plots the boxes unless the run is hidden, using up a pending repaint request.
    void paint(HDC dc, BOOL erase, const RECT& update) override;
    // Keeps the window's screen rectangle in boxes_view_rect.
    void destroyed() override;

    LONG on_left_button_down(WPARAM wParam, LPARAM lParam);
    LONG on_right_button_down(WPARAM wParam, LPARAM lParam);
    LONG on_size(WPARAM wParam, LPARAM lParam);
    LONG on_key_down(WPARAM wParam, LPARAM lParam);
    LONG on_char(WPARAM wParam, LPARAM lParam);
    LONG on_close(WPARAM wParam, LPARAM lParam);

    // The client size in pixels, kept up to date on every resize.
    std::int16_t overview_width = 0;
    std::int16_t overview_height = 0;

  private:
    // The plane point under the client pixel (x, y).
    std::uint32_t plane_x_at(std::int16_t x) const;
    std::uint32_t plane_y_at(std::int16_t y) const;
    // Makes (x, y) the plane point at the overview's centre.
    void centre_on(std::uint32_t x, std::uint32_t y);
    LONG forward_to_main_window(UINT message, WPARAM wParam, LPARAM lParam);
};

// Sets one pixel in cell_color for every listed box, empty ones included, at its offset from
// (boxes_view_x, boxes_view_y) divided by 8. Boxes left of or above that origin, or so far away
// that their pixel lies beyond any window, are not plotted.
void plot_boxes(HDC dc);

}  // namespace morvel
