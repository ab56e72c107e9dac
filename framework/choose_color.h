#pragma once
// The system colour chooser for one colour, with custom colours that last for the whole run.

#include <array>

#include "platform/win_types.h"

namespace morvel {

// The chooser's 16 custom colours, read and updated in place by every choose_color; they start
// as default_custom_colors at every start of the program and are never saved.
extern std::array<COLORREF, 16> custom_colors;
extern const std::array<COLORREF, 16> default_custom_colors;

// Opens the chooser, modal to `owner`, with `color` selected. Returns 1 and the chosen colour in
// `color`, or 0 and `color` unchanged when the user cancelled or the chooser could not be shown.
BOOL choose_color(HWND owner, COLORREF& color);

}  // namespace morvel
