/*
 * Shows the common colour dialog and writes the caller's colour back only on success.
 */
#include "framework/choose_color.h"

#include "framework/framework_state.h"
#include "platform/win_commdlg.h"

namespace morvel {

BOOL choose_color(HWND owner, COLORREF& color) {
    CHOOSECOLOR chooser;
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = owner;
    chooser.rgbResult = color;
    chooser.lpCustColors = custom_colors.data();
    // Makes the chooser start on rgbResult instead of its default colour.
    chooser.Flags = CC_RGBINIT;
    if (!ChooseColor(&chooser)) {
        return 0;
    }
    color = chooser.rgbResult;
    return 1;
}

}  // namespace morvel
