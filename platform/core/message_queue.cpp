// The message queue: posting, sending, retrieval with WM_PAINT and WM_TIMER made on demand,
// translation and dispatch.

#include <algorithm>
#include <optional>

#include "platform/core/internal/core_state.h"
#include "platform/win_gdi.h"
#include "platform/win_system.h"
#include "platform/win_user.h"

namespace platform {

DWORD now() {
    return state().backend.now();
}

void post_at(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen) {
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = now();
    msg.pt = screen;
    state().queue.push_back(msg);
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    post_at(window, message, wParam, lParam, state().backend.known_cursor_position());
}

namespace {

// A window filter takes the messages of the window and of its child windows.
bool in_window_filter(HWND filter, HWND window) {
    return !filter || window == filter || is_descendant(window, filter);
}

bool matches(const MSG& msg, HWND window, UINT first, UINT last) {
    if (!in_window_filter(window, msg.hwnd))
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

bool in_range(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// A button press in a window of another top-level window makes that one active and gives it the
// focus, as the press comes up, so that keys queued behind the press follow it.
void activate_on_click(const MSG& msg) {
    const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                       msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK;
    if (!press || !find_window(msg.hwnd))
        return;
    const HWND top = top_level_of(msg.hwnd);
    if (top == state().active && find_window(state().focus))
        return;
    activate(top);
    if (!is_descendant(state().focus, top))
        SetFocus(top);
}

bool is_key_message(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

bool due(DWORD deadline, DWORD time) {
    return static_cast<std::int32_t>(time - deadline) >= 0;
}

// The next posted or input message that matches, or none.
std::optional<MSG> next_queued_message(HWND window, UINT first, UINT last, bool remove) {
    CoreState& s = state();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        // Keys go to the window that has the focus when they come up, as earlier input may move it.
        while (it != s.queue.end() && !it->hwnd && is_key_message(it->message)) {
            const HWND target = find_window(s.focus) ? s.focus : s.active;
            if (find_window(target) && accepts_input(target)) {
                it->hwnd = target;
                break;
            }
            it = s.queue.erase(it);
        }
        if (it == s.queue.end())
            break;
        if (!matches(*it, window, first, last))
            continue;
        MSG msg = *it;
        if (remove) {
            s.queue.erase(it);
            activate_on_click(msg);
            if (is_key_message(msg.message)) {
                s.keys_down[msg.wParam & 0xFF] =
                    msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
            }
        }
        return msg;
    }
    return std::nullopt;
}

// The next message by the rules of the queue, or none. Posted and input messages come first,
// then WM_PAINT for a visible window with an update region, then WM_TIMER for a due timer.
std::optional<MSG> next_message(HWND window, UINT first, UINT last, bool remove) {
    CoreState& s = state();
    if (auto msg = next_queued_message(window, first, last, remove))
        return msg;
    if (in_range(WM_PAINT, first, last)) {
        for (WORD handle : s.windows.handles()) {
            const WindowRecord* candidate = s.windows.find(handle);
            if (!candidate->has_update || !in_window_filter(window, HWND(handle)))
                continue;
            if (!IsWindowVisible(HWND(handle)))
                continue;
            MSG msg;
            msg.hwnd = HWND(handle);
            msg.message = WM_PAINT;
            msg.time = now();
            msg.pt = s.backend.known_cursor_position();
            return msg;
        }
    }
    if (in_range(WM_TIMER, first, last)) {
        const DWORD time = now();
        for (Timer& timer : s.timers) {
            if (!in_window_filter(window, timer.window) || !due(timer.due, time))
                continue;
            MSG msg;
            msg.hwnd = timer.window;
            msg.message = WM_TIMER;
            msg.wParam = timer.id;
            msg.lParam = reinterpret_cast<LPARAM>(timer.procedure);
            msg.time = time;
            msg.pt = s.backend.known_cursor_position();
            if (remove)
                timer.due = time + timer.period;
            return msg;
        }
    }
    return std::nullopt;
}

bool has_period_zero(HWND window, UINT id) {
    return std::ranges::any_of(state().timers, [&](const Timer& timer) {
        return timer.window == window && timer.id == id && timer.period == 0;
    });
}

std::optional<DWORD> next_timer_deadline(HWND window) {
    std::optional<DWORD> deadline;
    const DWORD time = now();
    for (const Timer& timer : state().timers) {
        if (!in_window_filter(window, timer.window))
            continue;
        if (!deadline || static_cast<std::int32_t>(timer.due - time) <
                             static_cast<std::int32_t>(*deadline - time)) {
            deadline = timer.due;
        }
    }
    return deadline;
}

}  // namespace
}  // namespace platform

using namespace platform;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !find_window(window))
        return FALSE;
    post(window, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* window = find_window(handle);
    if (!window || !window->procedure)
        return 0;
    return window->procedure(handle, message, wParam, lParam);
}

BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last) {
    CoreState& s = state();
    flush_all_device_contexts();
    bool backend_had_a_turn = false;
    for (;;) {
        // Input is collected before a paint or a timer is made, so that a timer that is always
        // due (a run slower than its period) cannot keep the input out.
        std::optional<MSG> msg = next_queued_message(window, first, last, true);
        if (!msg) {
            s.backend.poll_input();
            msg = next_message(window, first, last, false);
            // A timer of period 0 is due at every retrieval, so the program would never wait.
            // Before its WM_TIMER is taken, the backend has the turn it gets when the program
            // waits, without blocking: what it has to report (input, a stepped clock's next
            // millisecond, a test's next step) comes first.
            if (msg && msg->message == WM_TIMER && !backend_had_a_turn &&
                has_period_zero(msg->hwnd, static_cast<UINT>(msg->wParam))) {
                backend_had_a_turn = true;
                s.backend.wait_for_input(now());
                continue;
            }
            if (msg)
                msg = next_message(window, first, last, true);
        }
        if (msg) {
            if (message)
                *message = *msg;
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        s.backend.wait_for_input(next_timer_deadline(window));
    }
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
    flush_all_device_contexts();
    state().backend.poll_input();
    auto msg = next_message(window, first, last, (remove & PM_REMOVE) != 0);
    if (!msg)
        return FALSE;
    if (message)
        *message = *msg;
    return TRUE;
}

SHORT GetKeyState(int virtual_key) {
    return state().keys_down[static_cast<unsigned>(virtual_key) & 0xFF] ? SHORT(0x8000 - 0x10000)
                                                                        : SHORT(0);
}

BOOL TranslateMessage(const MSG* message) {
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    const BYTE character = static_cast<BYTE>((message->lParam >> 16) & 0xFF);
    if (character == 0)
        return FALSE;
    MSG msg = *message;
    msg.message = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    msg.wParam = character;
    state().queue.push_front(msg);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* message) {
    if (!message)
        return 0;
    if (message->message == WM_TIMER && message->lParam != 0) {
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    if (!message->hwnd)
        return 0;
    return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exit_code) {
    post(HWND(), WM_QUIT, static_cast<WPARAM>(exit_code), 0);
}
