// The system metrics: sizes of the screen, frames, captions, menus and icons, and the square
// of a double click.

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

using namespace platform;

// Sizes that vary come from the shared metrics, the others are fixed here. An unknown index gives
// 0, which a caller cannot tell from a metric that is 0.
int GetSystemMetrics(int index) {
    const SystemMetrics& m = state().metrics;
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
            return m.screen_width;
        case SM_CYSCREEN:
            return m.screen_height;
        // The height left under one caption: a screen of 480 with a caption of 20 gives 460. The
        // width above loses nothing.
        case SM_CYFULLSCREEN:
            return m.screen_height - m.caption_height;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 16;
        case SM_CYCAPTION:
            return m.caption_height;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return m.border_width;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return m.dialog_frame_width;
        case SM_CXICON:
        case SM_CYICON:
            return m.icon_size;
        case SM_CYMENU:
            return m.menu_height;
        case SM_CXMIN:
            return 100;
        // Room for the caption and the frame above and below, with no client area: caption 20 and
        // frame 4 give 28.
        case SM_CYMIN:
            return m.caption_height + 2 * m.frame_width;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return m.frame_width;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return m.double_click_distance;
        default:
            return 0;
    }
}
