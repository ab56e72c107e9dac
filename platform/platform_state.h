#pragma once
// The window system's state that outlives a session, and its reset for tests. Everything else it
// keeps belongs to the open session (CoreState, in core/internal/core_state.h). Kept private to
// their files: the open core (core/core.cpp), the classes the last program registered
// (core/core.cpp), and the profile directory and the profile files held by open batches
// (core/win_profile.cpp).

#include <cstdint>

#include "platform/win_types.h"

namespace platform {

// The device context SetPixel or SetPixelBlock drew on last, so that most pixels of a paint are
// written inline: a frame of the run sets hundreds of thousands. It holds the context's pixels
// and the part of them in which a pixel needs no bookkeeping: inside the clip and inside the
// rectangle already marked as changed (for a memory context, which marks nothing, the whole
// clip). A pixel outside it takes the long way, which grows the changed rectangle and the
// shortcut with it. The core empties the shortcut whenever the context's surface, clip or changed
// rectangle may change otherwise; empty, it holds no pixel. Not for program code.
struct PixelShortcut {
    WORD dc = 0;
    COLORREF* pixels = nullptr;
    std::int64_t row_pixels = 0;
    // 64-bit, so that the compiler knows a pixel written cannot change them.
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};
// Starts empty; the session empties it when it opens and ends.
extern PixelShortcut pixel_shortcut;

// Forgets what outlives a session: the classes that the last program registered (which a second
// copy finds) and a moved profile directory. Tests call it between programs, with no session
// open, so that nothing of one test reaches the next.
void reset_platform_globals();

// Calls reset_platform_globals when made and again when destroyed: the first member of a test
// fixture that holds a session, so that the reset comes before the session opens and after it
// has ended.
struct PlatformGlobalsReset {
    PlatformGlobalsReset() { reset_platform_globals(); }
    ~PlatformGlobalsReset() { reset_platform_globals(); }
    PlatformGlobalsReset(const PlatformGlobalsReset&) = delete;
    PlatformGlobalsReset& operator=(const PlatformGlobalsReset&) = delete;
};

}  // namespace platform
