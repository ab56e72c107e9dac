#pragma once
// An owner-drawn push button of a dialog that shows a colour and lets the user choose another.

#include "framework/dialog.h"
#include "framework/window_object.h"

namespace morvel {

class ColorButton : public WindowObject {
  public:
    ColorButton(Dialog* dialog, WORD id, COLORREF initial_color);

    void create() override {}
    // WM_DRAWITEM: the whole button is a black-outlined rectangle of the colour; selection and
    // focus draw nothing. WM_COMMAND: the colour chooser, and a redraw when a colour was chosen.
    LRESULT window_proc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COLORREF get_color() const { return color; }

    COLORREF color = 0;
};

}  // namespace morvel
