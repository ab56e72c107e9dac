// Timers and the clock. A due timer's WM_TIMER is made by message retrieval (message_queue.cpp).

#include <algorithm>

#include "platform/core/internal/core_state.h"
#include "platform/win_system.h"
#include "platform/win_user.h"

using namespace platform;

UINT SetTimer(HWND window, UINT id, UINT period_ms, TIMERPROC procedure) {
    CoreState& s = state();
    if (window && !find_window(window))
        return 0;
    if (!window)
        id = s.next_thread_timer_id++;
    // A period of 0 counts as 1 ms: the timer still fires whenever the program is idle, but it
    // cannot keep a stepped clock standing.
    period_ms = std::max<UINT>(period_ms, 1);
    for (Timer& timer : s.timers) {
        if (timer.window == window && timer.id == id) {
            timer.period = period_ms;
            timer.due = now() + period_ms;
            timer.procedure = procedure;
            return id == 0 ? 1 : id;
        }
    }
    if (static_cast<int>(s.timers.size()) >= s.timer_limit)
        return 0;
    s.timers.push_back(Timer{window, id, period_ms, now() + period_ms, procedure});
    return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT id) {
    auto& timers = state().timers;
    const auto removed = std::erase_if(
        timers, [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    return removed > 0 ? TRUE : FALSE;
}

DWORD timeGetTime() {
    return now();
}
DWORD GetTickCount() {
    return now();
}
