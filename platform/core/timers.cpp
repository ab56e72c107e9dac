// Timers and the clock. A due timer's WM_TIMER is made by message retrieval (message_queue.cpp).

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
    // A period of 0 is due again at once: it fires whenever the queue holds nothing else, as
    // fast as the program takes its messages (GetMessage lets input in first).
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
