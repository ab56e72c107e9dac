#pragma once
// The system colour chooser for one colour, with custom colours that last for the whole run
// (custom_colors, in framework_state.h).

#include "platform/win_types.h"

namespace morvel {

// Opens the chooser, modal to `owner`, with `color` selected. Returns 1 and the chosen colour in
// `color`, or 0 and `color` unchanged when the user cancelled or the chooser could not be shown.
BOOL choose_color(HWND owner, COLORREF& color);

}  // namespace morvel
