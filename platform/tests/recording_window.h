#pragma once
// A window class, "Test", whose procedure records every message it gets and can answer some
// itself; shared by the headless and the Qt test fixtures.

#include <functional>
#include <optional>
#include <vector>

#include "platform/windows_api.h"

namespace platform_test {

struct Recorder {
    std::vector<MSG> messages;
    // Answers a message itself (a value) or leaves it to DefWindowProc (none).
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler;
};

inline Recorder* recorder = nullptr;

inline LRESULT recording_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (recorder) {
        MSG msg;
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        recorder->messages.push_back(msg);
        if (recorder->handler) {
            if (auto answer = recorder->handler(window, message, wParam, lParam))
                return *answer;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

inline ATOM register_recording_class(HINSTANCE instance, const char* name = "Test",
                                     UINT style = CS_DBLCLKS) {
    WNDCLASS window_class;
    window_class.style = style;
    window_class.lpfnWndProc = recording_procedure;
    window_class.cbWndExtra = 4;
    window_class.hInstance = instance;
    window_class.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    window_class.lpszClassName = name;
    return RegisterClass(&window_class);
}

}  // namespace platform_test
