#pragma once
// Dialog boxes built from the program's dialog templates, their controls, and message boxes.
//
// A dialog is a core window of its own class whose controls are child windows holding their
// state (text, limit, selection, check, enabled, focus). The dialog procedure sees the messages
// first; what it leaves (FALSE) gets the default dialog handling: Enter sends WM_COMMAND with the
// default button's id (IDOK when there is none), Escape and the system Close send IDCANCEL, and
// the background is erased with the brush that WM_CTLCOLOR (CTLCOLOR_DLG) gives, or light grey.
// Controls ask their dialog with WM_CTLCOLOR before they paint; owner-drawn buttons send
// WM_DRAWITEM; every control notifies its dialog with WM_COMMAND.

#include "platform/win_types.h"
#include "platform/win_user.h"

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD itemData = 0;
};

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

// Runs a modal dialog: creates it from the template, sends WM_INITDIALOG (a TRUE answer gives
// the focus to the first tab-stop control), disables the owner and runs a message loop in which
// every window's timers keep firing, until EndDialog. Returns EndDialog's result, or -1 when the
// template is missing. A WM_QUIT ends the dialog (IDCANCEL) and is posted again for the caller.
int DialogBox(HINSTANCE instance, ResourceName dialog, HWND owner, DLGPROC procedure);
int DialogBoxParam(HINSTANCE instance, ResourceName dialog, HWND owner, DLGPROC procedure,
                   LPARAM init_param);
// Creates a modeless dialog; its messages flow through the program's own loop.
HWND CreateDialog(HINSTANCE instance, ResourceName dialog, HWND owner, DLGPROC procedure);
HWND CreateDialogParam(HINSTANCE instance, ResourceName dialog, HWND owner, DLGPROC procedure,
                       LPARAM init_param);
// Ends a modal dialog after the current message; the dialog is then destroyed (WM_DESTROY) and
// DialogBox returns the result. A modeless dialog is only hidden; DestroyWindow ends it.
BOOL EndDialog(HWND dialog, int result);
// The keyboard rules of dialogs (Enter, Escape, Tab) for a message of the dialog or its controls;
// TRUE when it has handled the message.
BOOL IsDialogMessage(HWND dialog, MSG* message);
// The default dialog handling of a message (what a FALSE answer of the procedure gets).
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Converts dialog units to pixels with the dialog's font: x by a quarter of the average character
// width, y by an eighth of the character height.
BOOL MapDialogRect(HWND dialog, RECT* rect);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
// Sets the whole text (an edit's limit bounds typing only).
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
// At most max_count - 1 characters and a terminating zero; returns the count copied.
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max_count);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// BST_CHECKED or BST_UNCHECKED on a check box or radio button.
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// A modal message box owned by the window (or none): the owner is disabled while it is open and
// timers keep firing. Returns the button chosen (IDOK, IDCANCEL, IDYES, IDNO, ...).
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
