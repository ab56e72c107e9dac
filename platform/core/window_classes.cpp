// Window classes: registration, and the lookups by name and by window.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/internal/core_state.h"
#include "platform/core/internal/names.h"
#include "platform/win_user.h"

namespace platform {

// Keeps the class table that windows point into by index: registration appends an entry, and a
// window's class_index leads back to it. Because windows hold indices, unregistering clears the
// entry's name and leaves the entry in place. Classes added once the system classes exist are also
// copied to program_classes, without handles that would not outlast the session.
WindowClass& class_of(const WindowRecord& window) {
    return state().classes[window.class_index];
}

int find_class(const std::string& name) {
    const auto& classes = state().classes;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (same_name(classes[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace platform

using namespace platform;

ATOM RegisterClass(const WNDCLASS* window_class) {
    if (!window_class || !window_class->lpfnWndProc || !window_class->lpszClassName)
        return 0;
    if (find_class(window_class->lpszClassName) >= 0)
        return 0;
    WindowClass entry;
    entry.name = window_class->lpszClassName;
    entry.style = window_class->style;
    entry.procedure = window_class->lpfnWndProc;
    // Bytes are rounded up to whole four-byte slots: 6 bytes give (6 + 3) / 4 = 2 slots, and a
    // negative count gives none.
    entry.extra_slots = std::max(0, (window_class->cbWndExtra + 3) / 4);
    entry.instance = window_class->hInstance;
    entry.icon = window_class->hIcon;
    entry.cursor = window_class->hCursor;
    entry.background = window_class->hbrBackground;
    entry.menu_name = window_class->lpszMenuName;
    CoreState& s = state();
    if (s.system_classes_registered) {
        // Only stock objects keep their handles from one session to the next.
        WindowClass kept = entry;
        kept.icon = HICON();
        const GdiObject* brush = s.gdi_objects.find(kept.background.value());
        if (!brush || !brush->stock)
            kept.background = HBRUSH();
        s.program_classes.push_back(std::move(kept));
    }
    s.classes.push_back(std::move(entry));
    // The size is read after the push, so the first entry yields 0xC001.
    return static_cast<ATOM>(0xC000 + state().classes.size());
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE) {
    if (!class_name)
        return FALSE;
    const int index = find_class(class_name);
    if (index < 0)
        return FALSE;
    CoreState& s = state();
    // A class stays registered while a window still uses its index, and nothing has been changed
    // when the call is refused.
    for (WORD handle : s.windows.handles()) {
        if (s.windows.find(handle)->class_index == static_cast<std::size_t>(index))
            return FALSE;
    }
    // Keep indices of other classes valid: the entry stays, under a name nobody can use.
    std::erase_if(s.program_classes,
                  [&](const WindowClass& kept) { return same_name(kept.name, class_name); });
    s.classes[static_cast<std::size_t>(index)].name.clear();
    return TRUE;
}
