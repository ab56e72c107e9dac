/*
 * Shows the system colour chooser and changes the caller's colour only when a choice is confirmed.
 * The custom colours live in one array shared by all calls, so changes made in one chooser appear
 * in the next.
 */
#include "framework/choose_color.h"

#include "platform/win_commdlg.h"

namespace morvel {

const std::array<COLORREF, 16> default_custom_colors = {
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),   RGB(0, 0, 255),
    RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),
    RGB(127, 0, 0),   RGB(0, 127, 0),   RGB(127, 127, 0),   RGB(0, 0, 127),
    RGB(127, 0, 127), RGB(0, 127, 127), RGB(127, 127, 127), RGB(0, 0, 0),
};
std::array<COLORREF, 16> custom_colors = default_custom_colors;

BOOL choose_color(HWND owner, COLORREF& color) {
    CHOOSECOLOR chooser;
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = owner;
    chooser.rgbResult = color;
    chooser.lpCustColors = custom_colors.data();
    // Without this flag the chooser ignores rgbResult as its starting colour.
    chooser.Flags = CC_RGBINIT;
    if (!ChooseColor(&chooser)) {
        return 0;
    }
    color = chooser.rgbResult;
    return 1;
}

}  // namespace morvel
