#include "framework/window.h"

#include "framework/framework_state.h"
#include "framework/program_exit.h"
#include "platform/win_user.h"

namespace morvel {

Window::Window(WindowObject* parent_object, const char* window_title)
    : WindowObject(parent_object), title(window_title != nullptr ? window_title : "") {}

Window::~Window() = default;

BOOL Window::can_close() {
    return TRUE;
}

void Window::create() {
    HMENU menu;
    if (const auto* number = std::get_if<WORD>(&menu_name)) {
        menu = LoadMenu(instance_handle, MAKEINTRESOURCE(*number));
    } else if (const auto* name = std::get_if<std::string>(&menu_name)) {
        menu = LoadMenu(instance_handle, name->c_str());
    }
    // The cast to WindowObject* matters: MAINWNDPROC turns the void pointer back into exactly that
    // type.
    hwnd = CreateWindow(window_class_name.c_str(), title.c_str(), style, x, y, width, height,
                        parent_hwnd, menu, instance_handle, static_cast<WindowObject*>(this));
    if (!hwnd) {
        exit_program(0);
    }
    // The class icon can only be set through an existing window, so an icon chosen earlier waits
    // until here.
    if (icon) {
        install_class_icon();
    }
}

LRESULT Window::window_proc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            setup_window();
            break;
        case WM_CLOSE:
            // Returning here skips both dispatch() and DefWindowProc, and so keeps the window
            // open.
            if (!can_close()) {
                return 0;
            }
            break;
        case WM_DESTROY:
            // Only the main window's end stops the message loop; other windows just run their
            // destroyed() hook.
            if (main_window == this) {
                PostQuitMessage(0);
            }
            destroyed();
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint and EndPaint enclose the hook, so overrides of paint() draw with the
            // given device context and must not release it.
            BeginPaint(hwnd, &ps);
            paint(ps.hdc, ps.fErase, ps.rcPaint);
            EndPaint(hwnd, &ps);
            break;
        }
        default:
            break;
    }
    // The built-in steps above do not replace the handlers. A result of 0 or less means the
    // message is finished and the reply is 0.
    if (dispatch(message, wParam, lParam) > 0) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return 0;
}

void Window::setup_window() {}

void Window::paint(HDC, BOOL, const RECT&) {}

void Window::destroyed() {}

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* object = reinterpret_cast<WindowObject*>(GetWindowLong(window, 0))) {
        return object->window_proc(message, wParam, lParam);
    }
    if (message == WM_CREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCT*>(lParam);
        auto* object = static_cast<WindowObject*>(creation->lpCreateParams);
        if (object == nullptr) {  // a window of the class made without an object
            return DefWindowProc(window, message, wParam, lParam);
        }
        // Pointer and handle are both set before the object sees WM_CREATE, because setup_window()
        // may already use hwnd or send messages to the window.
        SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(object));
        object->hwnd = window;
        return object->window_proc(message, wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace morvel
