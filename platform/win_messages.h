#pragma once
// Message numbers, control messages and notification codes.
//
// Control messages keep the 16-bit packing: EM_SETSEL takes the start in the low word of lParam
// and the end in the high word; WM_COMMAND carries the id in wParam, the control's window in the
// low word of lParam and the notification code in the high word.

#include "platform/win_types.h"

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// Keys pressed with Alt held, Alt itself and F10: menus and mnemonics use them.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_KEYLAST = 0x0108;
// To a dialog: the focus goes to the control in wParam when lParam is nonzero, else to the next
// (wParam 0) or previous tab stop; an edit that gets it has its text selected.
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
// The middle button's presses are never double clicks here.
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// A wheel turned: lParam holds the pointer in screen coordinates. Differs: wParam, 16 bits here,
// is the signed distance alone (WHEEL_DELTA a notch, positive away from the user), without the
// key state. Sent to the window under the pointer (or the capture), not to the focus.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr short WHEEL_DELTA = 120;
inline constexpr UINT WM_MOUSELAST = 0x0209;
inline constexpr UINT WM_USER = 0x0400;

// WM_SYSCOMMAND codes.
inline constexpr WPARAM SC_CLOSE = 0xF060;

// WM_SIZE codes.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// Edit control messages.
inline constexpr UINT EM_GETSEL = WM_USER + 0;
inline constexpr UINT EM_SETSEL = WM_USER + 1;
inline constexpr UINT EM_GETLINECOUNT = WM_USER + 10;
inline constexpr UINT EM_REPLACESEL = WM_USER + 18;
inline constexpr UINT EM_LIMITTEXT = WM_USER + 21;
inline constexpr UINT EM_CANUNDO = WM_USER + 22;
inline constexpr UINT EM_UNDO = WM_USER + 23;
inline constexpr UINT EM_EMPTYUNDOBUFFER = WM_USER + 29;
inline constexpr UINT WM_UNDO = 0x0304;

// Button messages.
inline constexpr UINT BM_GETCHECK = WM_USER + 0;
inline constexpr UINT BM_SETCHECK = WM_USER + 1;
inline constexpr UINT BM_GETSTATE = WM_USER + 2;
inline constexpr UINT BM_SETSTATE = WM_USER + 3;

// Dialog messages.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;  // high word of a DM_GETDEFID answer that holds an id

// Notification codes (high word of lParam in WM_COMMAND).
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// Owner drawing (DRAWITEMSTRUCT).
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;

// WM_CTLCOLOR kinds (high word of lParam; the control's window is in the low word).
inline constexpr WORD CTLCOLOR_MSGBOX = 0;
inline constexpr WORD CTLCOLOR_EDIT = 1;
inline constexpr WORD CTLCOLOR_LISTBOX = 2;
inline constexpr WORD CTLCOLOR_BTN = 3;
inline constexpr WORD CTLCOLOR_DLG = 4;
inline constexpr WORD CTLCOLOR_SCROLLBAR = 5;
inline constexpr WORD CTLCOLOR_STATIC = 6;

// PeekMessage flags.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// Button check states.
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;

// Dialog and message box results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
