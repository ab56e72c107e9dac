/*
 * Shows the engine's counts as one line of text in a small child window. The text is built afresh
 * from the engine's globals at each paint, so invalidating the window is enough to bring it up to
 * date.
 */
#include "display/status_window.h"

#include <cstdio>
#include <cstring>

#include "display/display_state.h"
#include "engine/life_plane.h"
#include "platform/win_gdi.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace morvel {

StatusWindow::StatusWindow(WindowObject* parent_object) : Window(parent_object, "Status") {
    style = WS_CHILD | WS_VISIBLE;
    x = 0;
    y = 0;
    width = 400;
    height = 24;
}

void StatusWindow::setup_window() {
    ShowWindow(hwnd, SW_SHOW);
    status_hwnd = hwnd;
}

void StatusWindow::paint(HDC dc, BOOL, const RECT&) {
    paint_status(dc);
}

void StatusWindow::destroyed() {
    // The handle is about to go; a stale one could name some later window.
    if (status_hwnd == hwnd) {
        status_hwnd = HWND{};
    }
}

void format_status(char (&text)[status_text_size]) {
    const auto generations = static_cast<unsigned long>(generation_count);
    const auto boxes = static_cast<unsigned long>(box_count);
    if (count_cells) {
        // The widths are minimums, so larger numbers lengthen the text. Even three 20-digit
        // numbers fit: 32 fixed characters and 60 digits make 92, below the 99 that the buffer
        // holds beside its terminator.
        std::snprintf(text, status_text_size, "Generations: %6lu, Boxes: %6lu, Cells: %7lu ",
                      generations, boxes, static_cast<unsigned long>(cell_count));
    } else {
        std::snprintf(text, status_text_size, "Generations: %6lu, Boxes: %6lu", generations, boxes);
    }
}

void paint_status(HDC dc) {
    char text[status_text_size];
    format_status(text);
    TextOut(dc, 0, 0, text, static_cast<int>(std::strlen(text)));
}

}  // namespace morvel
