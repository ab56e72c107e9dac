#pragma once
// The common dialogs: Open, Save As, and the colour chooser.
//
// The file dialogs are core dialogs built from the program's template (or a built-in one) with
// the standard control ids; the backend presents the file chooser around them and the hook sees
// the template's controls as dialog items. The structure size field is not checked.

#include "platform/win_types.h"
#include "platform/win_user.h"

using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);
using LPCCHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize = 0;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter = nullptr;  // pairs of zero-terminated texts, ended by an empty text
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;     // 1-based
    LPSTR lpstrFile = nullptr;  // in: initial file name; out: the chosen full path
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;  // out: the chosen file's name and extension
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    UINT nFileOffset = 0;
    UINT nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    ResourceName lpTemplateName;
};

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;

// Standard control ids of the file dialogs' templates.
inline constexpr int FILE_DIALOG_READ_ONLY_CHECK = 1040;  // chx1
inline constexpr int FILE_DIALOG_HELP_BUTTON = 1038;      // psh15
inline constexpr int FILE_DIALOG_DIRECTORY_TEXT = 1088;   // stc1
inline constexpr int FILE_DIALOG_TYPE_LABEL = 1089;       // stc2
inline constexpr int FILE_DIALOG_NAME_LABEL = 1090;       // stc3
inline constexpr int FILE_DIALOG_DRIVES_LABEL = 1091;     // stc4
inline constexpr int FILE_DIALOG_FILE_LIST = 1120;        // lst1
inline constexpr int FILE_DIALOG_DIRECTORY_LIST = 1121;   // lst2
inline constexpr int FILE_DIALOG_TYPE_COMBO = 1136;       // cmb1
inline constexpr int FILE_DIALOG_DRIVES_COMBO = 1137;     // cmb2
inline constexpr int FILE_DIALOG_NAME_EDIT = 1152;        // edt1

// Shows the Open dialog. The hook (OFN_ENABLEHOOK) gets WM_INITDIALOG with lParam pointing to the
// structure, then every message of the dialog; it gets WM_COMMAND IDOK when the user accepts,
// before any check, and a nonzero answer keeps the dialog open. OFN_FILEMUSTEXIST and
// OFN_PATHMUSTEXIST are checked with a message box. On success the working directory becomes the
// file's directory (unless OFN_NOCHANGEDIR). The path given back is full; one that does not fit
// nMaxFile is refused with a message box and the dialog stays. Returns FALSE on cancel.
BOOL GetOpenFileName(OPENFILENAME* dialog);
// As GetOpenFileName; OFN_OVERWRITEPROMPT asks before an existing file is chosen (a "No" keeps
// the dialog open). lpstrDefExt is appended to a name typed without extension.
BOOL GetSaveFileName(OPENFILENAME* dialog);
// 0 after success or cancel; nonzero after a failure (no template, buffer too small).
DWORD CommDlgExtendedError();

struct CHOOSECOLOR {
    DWORD lStructSize = 0;
    HWND hwndOwner;
    HINSTANCE hInstance;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;  // exactly 16 colours, read before and written back after
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    LPCCHOOKPROC lpfnHook = nullptr;
    ResourceName lpTemplateName;
};

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
inline constexpr DWORD CC_SHOWHELP = 0x00000008;
inline constexpr DWORD CC_ENABLEHOOK = 0x00000010;
inline constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;

// Modal to the owner, timers keep firing. Opens with rgbResult when CC_RGBINIT is set; TRUE and the
// colour in rgbResult when one was chosen; the 16 custom colours are written back in both cases.
// Hooks and templates are not supported (the hook is never called).
BOOL ChooseColor(CHOOSECOLOR* dialog);
