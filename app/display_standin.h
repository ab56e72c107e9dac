/*
 * Shares the run state, window handles, colours and view origins as plain globals between the
 * windows and the paint functions. Each window's setup_window publishes its handle, which the
 * painting and engine callbacks then use to request repaints or send commands.
 */
#pragma once
// FIXME: stand-in for the display layer until it is on main; removed when the display lands.

#include <cstdint>

#include "framework/window.h"
#include "platform/win_types.h"

namespace morvel {

// The request bits 4 and 8 do not overlap the values 0 to 2, so both fit in one word: 2 | 4 is 6.
enum RunState : std::uint16_t {
    run_stopped = 0,
    run_hidden = 1,
    run_running = 2,
    main_repaint_request = 4,
    boxes_view_repaint_request = 8,
};
extern std::uint16_t run_state;
extern HWND main_hwnd;
extern HWND status_hwnd;
extern HWND boxes_view_hwnd;
extern std::int16_t show_boxes_view;
extern std::uint32_t boxes_view_x;
extern std::uint32_t boxes_view_y;
extern COLORREF cell_color;
extern COLORREF background_color;

void paint_changed(HDC dc);
void paint_all(HDC dc);
void paint_cell(HDC dc, std::uint32_t x, std::uint32_t y, int live);

class StatusWindow : public Window {
  public:
    explicit StatusWindow(WindowObject* parent);
    void setup_window() override;
};

class BoxesView : public Window {
  public:
    explicit BoxesView(WindowObject* parent);
    void setup_window() override;
    LRESULT window_proc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

void install_window_engine_ui();

}  // namespace morvel
