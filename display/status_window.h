#pragma once
// The Status line: a strip at the top-left of the main window's client area with the
// generation, box and (when cells are counted) cell counts.

#include <cstddef>

#include "framework/window.h"
#include "platform/win_types.h"

namespace morvel {

class StatusWindow : public Window {
  public:
    // A visible child of the main window at (0, 0), 400 x 24 pixels.
    explicit StatusWindow(WindowObject* parent);

    // Shows the window and sets status_hwnd.
    void setup_window() override;
    void paint(HDC dc, BOOL erase, const RECT& update) override;
    void destroyed() override;
};

// The status text for the counts as they are now; at most 99 characters.
inline constexpr std::size_t status_text_size = 100;
void format_status(char (&text)[status_text_size]);

// Draws the status text at (0, 0) in the device context's font and colours.
void paint_status(HDC dc);

}  // namespace morvel
