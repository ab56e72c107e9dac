// The default window procedure: what a window does with a message its own procedure passes on.

#include <algorithm>
#include <cstring>

#include "platform/core/internal/core_state.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

using namespace platform;

// Messages without a case of their own, and any message for an unknown handle, answer 0. The
// record is looked up once, so no case reads it again after a call that could destroy the window.
LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* window = find_window(handle);
    if (!window)
        return 0;
    switch (message) {
        case WM_NCCREATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(handle);
            return 0;
        case WM_SYSCOMMAND:
            // Closing goes through WM_CLOSE instead of destroying the window directly, so the
            // window's own procedure can still refuse.
            if (wParam == SC_CLOSE)
                SendMessage(handle, WM_CLOSE, 0, 0);
            return 0;
        case WM_ERASEBKGND: {
            const HBRUSH brush = class_of(*window).background;
            bool hollow = false;
            brush_color(brush, &hollow);
            if (!brush || hollow)
                return 0;
            RECT area;
            GetClientRect(handle, &area);
            FillRect(HDC(static_cast<WORD>(wParam)), &area, brush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(handle, &paint);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            // A string cannot be built from a null pointer, so null text is stored as empty.
            window->state.text = text ? text : "";
            notify(handle, change_text);
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(lParam);
            if (!buffer || wParam == 0)
                return 0;
            // wParam counts the terminator too: for "Hello" and wParam 4, three characters are
            // copied and the terminator goes to index 3.
            const std::size_t count = std::min<std::size_t>(window->state.text.size(), wParam - 1u);
            std::memcpy(buffer, window->state.text.data(), count);
            buffer[count] = '\0';
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->state.text.size());
        case WM_CTLCOLOR: {
            const HDC dc(static_cast<WORD>(wParam));
            const WORD kind = HIWORD(lParam);
            // The background colour and the returned brush follow the same choice, so the cells
            // behind the text match the area around them.
            const bool white = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, white ? RGB(255, 255, 255) : RGB(192, 192, 192));
            return GetStockObject(white ? WHITE_BRUSH : LTGRAY_BRUSH).value();
        }
        default:
            return 0;
    }
}
