#pragma once
// Window classes, windows, the message queue, painting, timers, input state, menus and icons.
//
// One thread, one queue. Input reported by the backend becomes a queued message and reaches a
// window only when the program dispatches it. WM_PAINT is produced when nothing is queued and a
// window has an update region; WM_TIMER after that, when a timer is due.

#include "platform/win_keys.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_types.h"

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;  // in 4-byte slots; each slot holds a full pointer-wide value
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    ResourceName lpszMenuName;
    LPCSTR lpszClassName = nullptr;
};

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    DWORD style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[16] = {};
};

struct WINDOWPLACEMENT {
    UINT length = 0;
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

inline constexpr ResourceName IDC_ARROW = MAKEINTRESOURCE(32512);
inline constexpr ResourceName IDI_APPLICATION = MAKEINTRESOURCE(32512);

// Menu flags.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_STRING = 0x0000;

// --- Window classes and windows ---

// Registers a class by name; fails (returns 0) when the name is taken or lpfnWndProc is null.
ATOM RegisterClass(const WNDCLASS* window_class);
// Removes a class that no window uses any more.
BOOL UnregisterClass(LPCSTR class_name, HINSTANCE instance);
// Creates a window and sends WM_CREATE before it returns; a -1 answer destroys it and gives 0.
// For a WS_CHILD window, menu carries the child id (cast the id to HMENU). Messages sent before
// WM_CREATE (WM_GETMINMAXINFO, WM_NCCREATE) go to the window procedure too. Parent of a
// non-child window is its owner. Returns 0 for an unknown class.
HWND CreateWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Destroys the window, its owned windows and its children: WM_DESTROY goes to the window first,
// then to each child, and the handles become invalid. Destroying the focus or capture window
// clears them.
BOOL DestroyWindow(HWND window);
// SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED, SW_RESTORE and the
// no-activate forms; returns whether the window was visible before. Maximizing fills the screen.
// Hiding the active window activates its owner (or another visible top-level window).
BOOL ShowWindow(HWND window, int command);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
HWND GetParent(HWND window);
// Extra-byte slots (index 0, 4, 8, ...: one pointer-wide value per 4 bytes), GWL_STYLE,
// GWL_EXSTYLE, GWW_ID, GWW_HINSTANCE, GWW_HWNDPARENT and GWL_WNDPROC. Setting GWL_STYLE
// changes only the stored bits; SetWindowPos with SWP_FRAMECHANGED applies a new frame.
LONG_PTR GetWindowLong(HWND window, int index);
LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR value);
// GCW_HICON, GCW_HBRBACKGROUND, GCW_HCURSOR and GCW_STYLE of the window's class (shared by every
// window of the class); handles travel as their 16-bit values. Returns the previous value.
WORD GetClassWord(HWND window, int index);
WORD SetClassWord(HWND window, int index, WORD value);
// Client rectangle: left and top 0, right and bottom the client size.
BOOL GetClientRect(HWND window, RECT* rect);
// The whole window in screen coordinates (for a child window too).
BOOL GetWindowRect(HWND window, RECT* rect);
// Moves and sizes (x, y in the parent's client coordinates for a child, screen otherwise);
// SWP_FRAMECHANGED recomputes the client area from the current style and menu. WM_SIZE follows
// when the client size changes. The z-order argument is accepted and ignored.
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Sends WM_SETTEXT; a control or frame shows the new text.
void SetWindowText(HWND window, LPCSTR text);
// Sends WM_GETTEXT: at most max_count - 1 characters and a terminating zero; returns the count.
int GetWindowText(HWND window, LPSTR buffer, int max_count);
int GetWindowTextLength(HWND window);
// Show state and restored rectangle; flags hold WPF_RESTORETOMAXIMIZED when a minimized window
// was maximized before. The length field is not checked.
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
// Returns nonzero when the window was disabled before. A disabled window, and every window of a
// disabled top-level window, gets no mouse or key input.
BOOL EnableWindow(HWND window, BOOL enable);
// Sends WM_KILLFOCUS to the old and WM_SETFOCUS to the new focus; returns the old focus.
// The state of a key as of the last key message retrieved: the high bit set while it is down.
SHORT GetKeyState(int virtual_key);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
// Mouse input goes to the capture window, in its client coordinates, wherever the mouse is.
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();
// The cursor position in screen coordinates, as the backend reports it.
BOOL GetCursorPos(POINT* point);
void ScreenToClient(HWND window, POINT* point);
void ClientToScreen(HWND window, POINT* point);
// --- Clipboard: text only ---
inline constexpr UINT CF_TEXT = 1;
// FALSE while another window has the clipboard open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Empties the clipboard of the session and of the desktop; the opening window owns it after.
BOOL EmptyClipboard();
// Differs: takes the text itself (lines ended by CR LF or LF, zero-terminated) instead of a
// global memory handle, and only CF_TEXT. The desktop's clipboard gets the text. Returns FALSE
// when the clipboard is not open.
BOOL SetClipboardData(UINT format, LPCSTR text);
// Differs: returns the text itself instead of a handle, valid until CloseClipboard; null when the
// clipboard is not open or holds no text.
LPCSTR GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

// Screen size, caption, border, frame and menu heights, double-click limits, as the backend gives.
int GetSystemMetrics(int index);

// --- Messages ---

// Queues a message (window 0 makes a message for the program's loop itself).
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once and returns its answer; 0 for an invalid window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Waits for the next message that matches the window (0 for any; a window takes the messages of
// its child windows too) and the message range (0, 0 for all). Returns 0 for WM_QUIT. Sleeps while
// there is nothing to do: no busy wait.
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last);
// As GetMessage but returns 0 at once when nothing matches. PM_REMOVE removes the message;
// PM_NOYIELD is accepted (there is nothing to yield to). Pending backend input is collected first.
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// A WM_KEYDOWN whose key produces a character queues a WM_CHAR right behind it.
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure (or the timer procedure of a WM_TIMER with one).
LRESULT DispatchMessage(const MSG* message);
// Queues WM_QUIT with the exit code in wParam.
void PostQuitMessage(int exit_code);
// WM_CLOSE destroys the window; WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE; WM_ERASEBKGND fills the
// update area with the class brush and answers 1; WM_PAINT validates; WM_SETTEXT/WM_GETTEXT keep
// the window text; WM_NCCREATE answers TRUE; everything else answers 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- Painting ---

// Adds the rectangle (null: the whole client area) to the update region; erase asks for
// WM_ERASEBKGND at the next BeginPaint. The region is kept as its bounding rectangle. A window
// without WS_CLIPCHILDREN invalidates its visible children in that area too, as the original.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
// Sends WM_PAINT now when the window has an update region.
BOOL UpdateWindow(HWND window);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Inside WM_PAINT: erases first when asked (WM_ERASEBKGND; fErase is TRUE when that was left
// undone), gives a device context clipped to the update rectangle, and validates the window.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
// A device context on the window's client surface, clipped to the client area; usable at any time.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// --- Timers ---

// Starts or replaces (same window and id) a timer; a period of 0 counts as 1 ms. A due timer
// waits for the queued input, the paints and the other messages. Returns the id (for window 0 a
// new id), or 0 when no timer can be had.
UINT SetTimer(HWND window, UINT id, UINT period_ms, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT id);

// --- Menus ---

HMENU LoadMenu(HINSTANCE instance, ResourceName menu);
HMENU CreateMenu();
// Attaches (or with 0 removes) a menu bar; the outer size stays, so the client area changes.
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
// Destroys the menu and its popups; a menu attached to a window must be detached first.
BOOL DestroyMenu(HMENU menu);
// MF_BYCOMMAND (searching popups too) or MF_BYPOSITION; returns the previous state or -1.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR bits of an item, or 0xFFFF.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// Tells the backend to show the menu again (menu changes are presented at once anyway).
void DrawMenuBar(HWND window);

// --- Icons and cursors ---

HICON LoadIcon(HINSTANCE instance, ResourceName icon);
BOOL DestroyIcon(HICON icon);
// The one cursor is the arrow; the handle exists so that classes can name it.
HCURSOR LoadCursor(HINSTANCE instance, ResourceName cursor);

// Records a beep for tests; the backend may sound it.
BOOL MessageBeep(UINT type);
