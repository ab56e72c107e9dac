// The input reports of the backends: mouse, wheel, keys, menu commands, close requests, moves and
// sizes, typed edit text and the end of the program, each turned into what the program finds in
// its queue.

#include <algorithm>

#include "platform/core/core.h"
#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

namespace platform {

// Checks what a backend reports against the current windows, then queues messages through post_at
// or, for geometry and edit text, updates the window record directly. Mouse and wheel reports go
// to the capture window if there is one; keys are queued without a window. Input for a window that
// does not accept it is dropped before it reaches the queue. Presses also share the last-click
// record, from which double clicks are recognised.
void Core::report_mouse(HWND window, MouseAction action, POINT client_point, WPARAM key_state) {
    CoreState& s = *state_;
    WindowRecord* source = find_window(window);
    if (!source)
        return;
    // Screen coordinates are the common ground between the reporting window and the capture
    // window. Client point (5,7) in a client area at (100,50) is (105,57) on screen, and (-95,7)
    // for a capture window whose client area is at (200,50).
    POINT screen{client_point.x + source->state.client_rect.left,
                 client_point.y + source->state.client_rect.top};
    HWND target = window;
    if (WindowRecord* capture = find_window(s.capture)) {
        target = s.capture;
        client_point = {screen.x - capture->state.client_rect.left,
                        screen.y - capture->state.client_rect.top};
    }
    if (!accepts_input(target)) {
        // A refused left or right press beeps; moves, releases and the middle button are dropped
        // silently.
        if (action == MouseAction::left_down || action == MouseAction::right_down) {
            s.backend.beep(0);
        }
        return;
    }
    UINT message = WM_MOUSEMOVE;
    switch (action) {
        case MouseAction::move:
            message = WM_MOUSEMOVE;
            break;
        case MouseAction::left_down:
            message = WM_LBUTTONDOWN;
            // The pressed button is added here, so the message carries it even if the backend's
            // key state does not.
            key_state |= MK_LBUTTON;
            break;
        case MouseAction::left_up:
            message = WM_LBUTTONUP;
            break;
        case MouseAction::right_down:
            message = WM_RBUTTONDOWN;
            key_state |= MK_RBUTTON;
            break;
        case MouseAction::right_up:
            message = WM_RBUTTONUP;
            break;
        case MouseAction::middle_down:
            message = WM_MBUTTONDOWN;
            key_state |= MK_MBUTTON;
            break;
        case MouseAction::middle_up:
            message = WM_MBUTTONUP;
            break;
    }
    if (action == MouseAction::left_down || action == MouseAction::right_down) {
        const DWORD time = now();
        const WindowRecord& target_window = *find_window(target);
        // The second press must fall in the double-click rectangle, SM_CXDOUBLECLK by
        // SM_CYDOUBLECLK pixels centred on the first: a press on the neighbouring cell of a
        // small scale is a press of its own.
        const int side = s.metrics.double_click_distance;
        // With a side of 4 and a first press at x 100, the second may fall on 98 to 101. Comparing
        // the message as well keeps a left press followed by a right one from counting as a double
        // click.
        const int left = s.last_click_point.x - side / 2;
        const int top = s.last_click_point.y - side / 2;
        const bool double_click =
            (class_of(target_window).style & CS_DBLCLKS) != 0 && s.last_click_valid &&
            s.last_click_window == target && s.last_click_message == message &&
            time - s.last_click_time <= DWORD(s.metrics.double_click_ms) && screen.x >= left &&
            screen.x < left + side && screen.y >= top && screen.y < top + side;
        if (double_click) {
            message = action == MouseAction::left_down ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
            // A double click uses up the record, so three quick presses give a press, a double
            // click and a plain press again.
            s.last_click_valid = false;
        } else {
            s.last_click_valid = true;
            s.last_click_window = target;
            s.last_click_message = message;
            s.last_click_time = time;
            s.last_click_point = screen;
        }
    }
    // Each coordinate is packed into 16 bits, and a negative one keeps its two's complement form:
    // -95 becomes 0xFFA1.
    post_at(target, message, key_state, MAKELPARAM(client_point.x, client_point.y), screen);
}

void Core::report_wheel(HWND window, POINT client_point, int distance) {
    CoreState& s = *state_;
    WindowRecord* source = find_window(window);
    if (!source || distance == 0)
        return;
    const POINT screen{client_point.x + source->state.client_rect.left,
                       client_point.y + source->state.client_rect.top};
    const HWND target = find_window(s.capture) ? s.capture : window;
    if (!accepts_input(target))
        return;
    // Clamping comes before the narrowing so that the direction survives: 40000 becomes 32767,
    // where a plain cast would give -25536.
    const auto clamped = static_cast<short>(std::clamp(distance, -32768, 32767));
    // The distance takes up the whole wParam, without key flags, and the position is in screen
    // coordinates, unlike in the button messages.
    post_at(target, WM_MOUSEWHEEL, static_cast<WPARAM>(clamped), MAKELPARAM(screen.x, screen.y),
            screen);
}

// Queued without a window: the focus window at the time the key comes up takes it.
void Core::report_key_down(WORD virtual_key, char character, KeyDetails details) {
    // Bit 0 is a repeat count of one, and the character sits in bits 16 to 23: 'A' gives
    // 0x00410001. The cast to BYTE stops a negative char from spreading into the flag bits above.
    LPARAM lParam = 1 | (static_cast<LPARAM>(static_cast<BYTE>(character)) << 16);
    if (details.alt)
        lParam |= LPARAM(1) << 29;
    if (details.repeat)
        lParam |= LPARAM(1) << 30;
    post_at(HWND(), details.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtual_key, lParam,
            state_->backend.known_cursor_position());
}

void Core::report_key_up(WORD virtual_key, KeyDetails details) {
    // Bits 30 and 31 together say that the key was down and is now being released.
    LPARAM lParam = 1 | (LPARAM(3) << 30);
    if (details.alt)
        lParam |= LPARAM(1) << 29;
    post_at(HWND(), details.alt ? WM_SYSKEYUP : WM_KEYUP, virtual_key, lParam,
            state_->backend.known_cursor_position());
}

void Core::report_menu_command(HWND window, WORD id) {
    WindowRecord* target = find_window(window);
    if (!target || !accepts_input(window) || !target->state.menu)
        return;
    const UINT item_state = GetMenuState(target->state.menu, id, MF_BYCOMMAND);
    // 0xFFFF means that the menu has no such item. Greyed and disabled items and submenus send no
    // command either.
    if (item_state == 0xFFFF || (item_state & (MF_GRAYED | MF_DISABLED | MF_POPUP)) != 0)
        return;
    post_at(window, WM_COMMAND, id, 0, state_->backend.known_cursor_position());
}

void Core::report_close_request(HWND window) {
    if (!find_window(window) || !accepts_input(window))
        return;
    // Queued as a system command, so nothing is closed here and the window procedure gets to
    // decide.
    post_at(window, WM_SYSCOMMAND, SC_CLOSE, 0, state_->backend.known_cursor_position());
}

void Core::report_geometry(HWND handle, const RECT& window_rect, ShowState show_state) {
    WindowRecord* window = find_window(handle);
    // Child windows are laid out by the program, so reports about them are ignored.
    if (!window || is_child(*window))
        return;
    window->state.show_state = show_state;
    window->position = window_rect;
    // A maximized or minimized rectangle must not replace the one the window returns to.
    if (show_state == ShowState::normal)
        window->state.normal_rect = window_rect;
    update_screen_rects(handle);
    update_client_rect(*window);
    notify(handle, change_geometry);
    client_size_changed(handle, show_state == ShowState::maximized   ? SIZE_MAXIMIZED
                                : show_state == ShowState::minimized ? SIZE_MINIMIZED
                                                                     : SIZE_RESTORED);
}

void Core::report_edit_text(HWND edit, std::string_view text) {
    WindowRecord* window = find_window(edit);
    if (!window || window->state.control.kind != ControlKind::edit || !accepts_input(edit))
        return;
    if ((window->state.style & ES_READONLY) != 0)
        return;
    // Text over the limit is cut, not refused: with a limit of 5, "abcdefg" becomes "abcdefg" up
    // to "abcde". The comparison after it uses the cut text, so typing past the limit sends no
    // change.
    std::string new_text(
        text.substr(0, static_cast<std::size_t>(window->state.control.text_limit)));
    if (new_text == window->state.text)
        return;
    window->state.text = std::move(new_text);
    // The selection collapses to a caret after the last character.
    const int length = static_cast<int>(window->state.text.size());
    window->state.control.selection_start = length;
    window->state.control.selection_end = length;
    window->state.control.caret_at_start = false;
    notify(edit, change_text | change_control);
    if (HWND parent = window->state.parent) {
        // Sent, not queued, so the parent handles the change before the report returns, with the
        // new text already stored.
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(window->state.control.id),
                    MAKELPARAM(edit.value(), EN_CHANGE));
    }
}

// Ends the program through its own message loop, which receives the exit code with the quit
// message.
void Core::report_stop(int exit_code) {
    PostQuitMessage(exit_code);
}

}  // namespace platform
