/*
 * Turns the engine's abstract window names into system handles and forwards its requests as window
 * system calls. Each window operation goes through window_handle, which looks the handle up afresh
 * every time, so windows may come and go between calls. A request for a window that does not exist
 * does nothing.
 */
#include "display/window_engine_ui.h"

#include "display/display_state.h"
#include "framework/program_exit.h"
#include "platform/win_dialogs.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"

namespace morvel {

HWND window_handle(UiWindow window) {
    HWND handle;
    switch (window) {
        case UiWindow::main:
            handle = main_hwnd;
            break;
        case UiWindow::status:
            handle = status_hwnd;
            break;
        case UiWindow::boxes_view:
            handle = boxes_view_hwnd;
            break;
    }
    // The globals can keep a handle after its window is destroyed; IsWindow turns such a handle
    // into the empty one that callers test for.
    return IsWindow(handle) ? handle : HWND{};
}

void WindowEngineUi::send_command(UiWindow window, unsigned id) {
    if (const HWND handle = window_handle(window)) {
        // SendMessage returns only after the window has handled the command, so its effects are in
        // place when the engine goes on.
        SendMessage(handle, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
}

void WindowEngineUi::message_box(const UiWindow* owner, const char* text, const char* caption,
                                 MessageIcon icon) {
    UINT type = MB_OK;
    if (icon == MessageIcon::exclamation) {
        type |= MB_ICONEXCLAMATION;
    } else if (icon == MessageIcon::information) {
        type |= MB_ICONINFORMATION;
    }
    // An owner whose window is gone also gives an empty handle, so the message still appears,
    // without an owner.
    MessageBox(owner != nullptr ? window_handle(*owner) : HWND{}, text, caption, type);
}

void WindowEngineUi::repaint(UiWindow window) {
    if (const HWND handle = window_handle(window)) {
        InvalidateRect(handle, nullptr, TRUE);
    }
}

bool WindowEngineUi::is_open(UiWindow window) {
    return static_cast<bool>(window_handle(window));
}

void WindowEngineUi::set_title(UiWindow window, const char* text) {
    if (const HWND handle = window_handle(window)) {
        SetWindowText(handle, text);
    }
}

void WindowEngineUi::exit_program(int status) {
    // The qualification matters: the plain name would find this member and call itself for ever.
    morvel::exit_program(status);
}

void install_window_engine_ui() {
    // Being static, the object outlives this call, so the pointer handed to the engine stays
    // valid; a second call installs the same object.
    static WindowEngineUi window_engine_ui;
    set_engine_ui(&window_engine_ui);
}

}  // namespace morvel
