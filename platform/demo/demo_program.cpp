/*
 * Runs one window whose state lives in the single global demo. The entry function resets that
 * state, registers the class, creates the window and pumps messages until WM_QUIT. Timer messages
 * raise a tick count that places a marker on a track, while the modal dialog writes a new label
 * and speed into the same global, after which the window procedure restarts the timer and
 * repaints. The state must be filled in before CreateWindow, because WM_CREATE already reads it to
 * decide whether to start ticking.
 */
#include "platform/demo/demo_program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform_demo {

namespace {

// The text after the tab only shows the key; q works because the window procedure handles WM_CHAR
// itself.
constexpr MenuItemTemplate demo_items[] = {
    {"&Settings...", settings_command},
    {nullptr, 0, MF_SEPARATOR},
    {"E&xit\tq", exit_command},
};
constexpr MenuItemTemplate menu_bar[] = {{"&Demo", 0, MF_POPUP, demo_items}};
constexpr MenuTemplate menus[] = {{1, menu_bar}};

constexpr DialogItemTemplate settings_items[] = {
    {ControlClass::static_text, -1, "Label:", SS_LEFT, 8, 10, 30, 8},
    {ControlClass::edit, label_edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 40, 8, 80, 12},
    {ControlClass::button, fast_check, "Fast", BS_AUTOCHECKBOX | WS_TABSTOP, 40, 26, 60, 12},
    {ControlClass::button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 46, 40, 14},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 70, 46, 40, 14},
};
constexpr DialogTemplate dialogs[] = {
    {1, "Demo Settings",
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 20, 20, 130, 66,
     "MS Sans Serif", 8, settings_items},
};

constexpr int track_top = 30;
constexpr int marker_size = 4;
// The ids must differ: WM_TIMER tells the timers apart by wParam, and setting one again must not
// replace the other.
constexpr UINT tick_timer = 1;
constexpr UINT close_timer = 2;

struct DemoState {
    HINSTANCE instance;
    std::string label = "Ticks";
    bool fast = false;
    bool ticking = true;
    unsigned ticks = 0;
};
DemoState demo;

// In milliseconds. It is read only when SetTimer is called, so a change of demo.fast has no effect
// until the timer is set again.
UINT tick_period() {
    return demo.fast ? 50 : 100;
}

// Writes to demo only on OK, so Cancel leaves the settings as they were. The EndDialog value
// becomes the result of DialogBox, which the caller compares with IDOK.
BOOL settings_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemText(dialog, label_edit, demo.label.c_str());
            // 15 characters plus the terminating null fill the 16-byte buffer that IDOK reads
            // into.
            SendDlgItemMessage(dialog, label_edit, EM_LIMITTEXT, 15, 0);
            CheckDlgButton(dialog, fast_check, demo.fast ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK) {
                char label[16];
                GetDlgItemText(dialog, label_edit, label, sizeof label);
                demo.label = label;
                demo.fast = IsDlgButtonChecked(dialog, fast_check) == BST_CHECKED;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// Draws the marker for the current tick without erasing the one before, so squares stay behind
// until the background is erased. With a client 312 pixels wide there are 78 steps, and tick 80
// gives position 2, so x is 8.
void draw_marker(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    const int steps = client.right / marker_size;
    // A client narrower than one marker has no steps, and the modulo below would divide by zero.
    if (steps <= 0)
        return;
    const int position = static_cast<int>(demo.ticks % static_cast<unsigned>(steps));
    const HBRUSH marker = CreateSolidBrush(marker_color);
    const HBRUSH old_brush = SelectObject(dc, marker);
    const HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int x = position * marker_size;
    // With the null pen, Rectangle fills one pixel less in width and height, so the added 1 gives
    // a full 4 by 4 square.
    Rectangle(dc, x, track_top, x + marker_size + 1, track_top + marker_size + 1);
    SelectObject(dc, old_pen);
    // The brush must be out of the device context before it is deleted.
    SelectObject(dc, old_brush);
    DeleteObject(marker);
}

void paint(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    char text[64];
    // A label of 15 characters, the separator and a ten-digit count make 27 characters, well
    // within the buffer.
    std::snprintf(text, sizeof text, "%s: %u", demo.label.c_str(), demo.ticks);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, 4, 4, text, static_cast<int>(std::strlen(text)));
    draw_marker(window, dc);
    EndPaint(window, &ps);
}

LRESULT demo_window_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (demo.ticking)
                SetTimer(window, tick_timer, tick_period(), nullptr);
            return 0;
        case WM_TIMER:
            if (wParam == close_timer) {
                DestroyWindow(window);
                return 0;
            }
            ++demo.ticks;
            // Draws at once instead of waiting for WM_PAINT, so the marker moves on each tick.
            if (const HDC dc = GetDC(window)) {
                draw_marker(window, dc);
                ReleaseDC(window, dc);
            }
            // The count in the text is refreshed every tenth tick only, once a second at 100 ms.
            // Erasing the background also clears the trail of old markers.
            if (demo.ticks % 10 == 0)
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_COMMAND:
            if (wParam == settings_command &&
                DialogBox(demo.instance, MAKEINTRESOURCE(1), window, settings_procedure) == IDOK) {
                // Setting the same id again replaces the running timer and so applies the new
                // period. An idle run must stay without a tick timer.
                if (demo.ticking)
                    SetTimer(window, tick_timer, tick_period(), nullptr);
                InvalidateRect(window, nullptr, TRUE);
            }
            if (wParam == exit_command)
                DestroyWindow(window);
            return 0;
        case WM_CHAR:
            if (wParam == 'q')
                DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, tick_timer);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

// "idle=MS" or "run=MS": how long the program runs by itself, 0 for until closed.
UINT read_duration(const char* command_line, bool* idle) {
    *idle = std::strncmp(command_line, "idle=", 5) == 0;
    // The matched prefix contains the '=', so strchr cannot return null here. "idle=3000" gives
    // 3000 with idle set.
    if (*idle || std::strncmp(command_line, "run=", 4) == 0) {
        return static_cast<UINT>(std::strtoul(std::strchr(command_line, '=') + 1, nullptr, 10));
    }
    return 0;
}

}  // namespace

const ResourceTable demo_resources{menus, dialogs, {}, {}};

int demo_main(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
    // Starts from the defaults even if an earlier run in the same process changed them.
    demo = DemoState{};
    demo.instance = instance;
    bool idle = false;
    const UINT duration = read_duration(command_line ? command_line : "", &idle);
    demo.ticking = !idle;

    WNDCLASS window_class;
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = demo_window_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    window_class.hbrBackground = CreateSolidBrush(RGB(0, 0, 128));
    window_class.lpszClassName = "PlatformDemo";
    if (!RegisterClass(&window_class))
        return 1;
    const HWND window =
        CreateWindow("PlatformDemo", "Platform demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 320,
                     240, HWND(), LoadMenu(instance, MAKEINTRESOURCE(1)), instance, nullptr);
    if (!window)
        return 1;
    if (duration > 0)
        SetTimer(window, close_timer, duration, nullptr);
    ShowWindow(window, show);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        // Makes WM_CHAR out of key messages; without it the q key would do nothing.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The loop ends with WM_QUIT in msg, whose wParam is the exit code.
    return static_cast<int>(msg.wParam);
}

}  // namespace platform_demo
