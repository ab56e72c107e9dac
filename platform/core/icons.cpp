// Icons loaded from the program's icon table, and the one cursor there is.

#include <memory>

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

using namespace platform;

// Each call copies the template into a new Icon with a handle of its own, so two loads of one id
// give two handles, each released by its own DestroyIcon. A name that is not a number, or an id
// the table lacks, gives the null handle.
HICON LoadIcon(HINSTANCE, ResourceName name) {
    if (!name.is_number())
        return HICON();
    for (const IconTemplate& icon : state().resources.icons) {
        if (icon.id != name.number_value())
            continue;
        auto loaded = std::make_unique<Icon>();
        loaded->width = icon.width;
        loaded->height = icon.height;
        loaded->pixels.assign(icon.pixels.begin(), icon.pixels.end());
        return HICON(state().icons.add(std::move(loaded)));
    }
    return HICON();
}

BOOL DestroyIcon(HICON icon) {
    if (!state().icons.find(icon.value()))
        return FALSE;
    state().icons.remove(icon.value());
    return TRUE;
}

// Handle 1 is a fixed value with no table entry behind it.
HCURSOR LoadCursor(HINSTANCE, ResourceName cursor) {
    return cursor.is_number() && cursor.number_value() == IDC_ARROW.number_value() ? HCURSOR(1)
                                                                                   : HCURSOR();
}
