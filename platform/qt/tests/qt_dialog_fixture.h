/*
 * Gives the dialog tests fixed templates, two procedures and helpers that reach the live widgets.
 * A test queues its user steps, then opens a dialog by its template id with DialogBox; the steps
 * run inside that call and find the dialog through dialog() and its controls through item().
 * sample_procedure writes to the log that dialog_log points at, which is the fixture's own from
 * SetUp to TearDown; typing_procedure logs nothing.
 */
#pragma once
// Dialogs on the Qt backend: the templates of a sample, a typing, a radio, a Save and an Open
// dialog, the procedures that answer them and log what they get, and the test fixture that acts
// as the user while the program waits in its modal loop.

#include <QApplication>
#include <QWidget>
#include <vector>

#include "platform/qt/modal_presenter.h"
#include "qt_fixture.h"

namespace qt_dialog_test {

using qt_test::QtTest;

// OK is the first tab stop, so the edit 101 does not open with the focus and a test has to click
// into it. The next tab stop after 101 is the check box 102. Both statics use id -1, so an id
// lookup cannot tell them apart.
inline constexpr DialogItemTemplate sample_items[] = {
    {ControlClass::button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 60, 40, 14},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 60, 60, 40, 14},
    {ControlClass::edit, 101, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 10, 50, 12},
    {ControlClass::static_text, -1, "Number:", SS_LEFT, 10, 12, 50, 8},
    {ControlClass::button, 102, "&Tick", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, 60, 12},
    {ControlClass::static_text, -1, "", SS_BLACKFRAME, 5, 5, 120, 45},
    {ControlClass::button, 103, "", BS_OWNERDRAW, 90, 30, 19, 14},
};
inline constexpr DialogTemplate sample_dialogs[] = {
    {2, "Sample", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 20,
     20, 140, 80, "MS Sans Serif", 8, sample_items},
};

inline constexpr DialogItemTemplate open_items[] = {
    {ControlClass::static_text, FILE_DIALOG_NAME_LABEL, "File &Name:", SS_LEFT, 6, 6, 76, 9},
    {ControlClass::edit, FILE_DIALOG_NAME_EDIT, "", ES_AUTOHSCROLL | WS_BORDER, 6, 16, 90, 12},
    {ControlClass::list_box, FILE_DIALOG_FILE_LIST, "", WS_BORDER, 6, 32, 90, 68},
    {ControlClass::button, IDOK, "OK", BS_DEFPUSHBUTTON, 208, 6, 50, 14},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON, 208, 24, 50, 14},
    {ControlClass::button, FILE_DIALOG_READ_ONLY_CHECK, "&Read Only", BS_AUTOCHECKBOX, 208, 68, 50,
     12},
    {ControlClass::button, 100, "Clear Life Plane on Load", BS_AUTOCHECKBOX, 7, 137, 94, 12},
};
inline constexpr DialogItemTemplate save_items[] = {
    {ControlClass::static_text, FILE_DIALOG_NAME_LABEL, "File &Name:", SS_LEFT, 6, 6, 76, 9},
    {ControlClass::edit, FILE_DIALOG_NAME_EDIT, "", ES_AUTOHSCROLL | WS_BORDER, 6, 16, 90, 12},
    {ControlClass::button, IDOK, "OK", BS_DEFPUSHBUTTON, 208, 6, 50, 14},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON, 208, 24, 50, 14},
    {ControlClass::static_text, -1, "Descriptive File Name:", SS_LEFT, 10, 142, 75, 8},
    {ControlClass::edit, 101, "", ES_AUTOHSCROLL | WS_BORDER, 90, 140, 80, 12},
    {ControlClass::static_text, -1, "Comments:", SS_LEFT, 10, 176, 37, 8},
    {ControlClass::edit, 102, "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER, 51,
     174, 189, 73},
    {ControlClass::static_text, -1, "", SS_BLACKFRAME, 5, 134, 264, 121},
};

// The edit comes first: the dialog gives it the focus.
inline constexpr DialogItemTemplate typing_items[] = {
    {ControlClass::edit, 101, "Ticks", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 10, 80, 12},
    {ControlClass::edit, 102, "", ES_MULTILINE | ES_WANTRETURN | WS_BORDER | WS_TABSTOP, 10, 26, 80,
     30},
    {ControlClass::button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 60, 40, 14},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 60, 60, 40, 14},
};

// WS_GROUP opens a group that runs up to the next item with WS_GROUP: 201 to 203 form one, 204
// another, and the one on Cancel closes the group of 204. With 201 and 204 checked, a click on 203
// clears 201 and leaves 204 checked.
inline constexpr DialogItemTemplate radio_items[] = {
    {ControlClass::button, 201, "&Conway", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10, 60,
     12},
    {ControlClass::button, 202, "&High", BS_AUTORADIOBUTTON, 10, 24, 60, 12},
    {ControlClass::button, 203, "&Seeds", BS_AUTORADIOBUTTON, 10, 38, 60, 12},
    {ControlClass::button, 204, "&Other", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 80, 10, 60,
     12},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 80, 50, 40,
     14},
};

// Tests name a dialog by the id that comes first in its entry, through MAKEINTRESOURCE, so the ids
// have to stay unique here.
inline constexpr DialogTemplate all_dialogs[] = {
    sample_dialogs[0],
    {5, "Radio", WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 20, 20, 150, 70,
     "MS Sans Serif", 8, radio_items},
    {4, "Typing", WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 20, 20, 110, 80,
     "MS Sans Serif", 8, typing_items},
    {3, "Save File", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 43, 29, 275,
     260, "MS Sans Serif", 8, save_items},
    {7, "Open", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 36, 38, 264, 156,
     "Helv", 8, open_items},
};

inline constexpr MenuItemTemplate owner_items[] = {{"&Options", 105}};
inline constexpr MenuTemplate owner_menus[] = {{1, owner_items}};

struct DialogLog {
    std::vector<UINT> messages;
    std::vector<WPARAM> commands;
    std::vector<UINT> draw_actions;
    int timer_ticks = 0;
};
inline DialogLog* dialog_log = nullptr;

inline BOOL sample_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (dialog_log)
        dialog_log->messages.push_back(message);
    switch (message) {
        case WM_INITDIALOG:
            // Gives the edit one word to select: a double click on it and typing 42 leaves 42, not
            // 742.
            SetDlgItemText(dialog, 101, "7");
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (dialog_log)
                dialog_log->draw_actions.push_back(item->itemAction);
            // FillRect only borrows the brush, so each draw deletes the one it made. A test reads
            // this blue back from the widget's pixels.
            const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
            FillRect(item->hDC, &item->rcItem, brush);
            DeleteObject(brush);
            return TRUE;
        }
        case WM_COMMAND:
            if (dialog_log)
                dialog_log->commands.push_back(wParam);
            // Only these two commands end the dialog, and DialogBox then returns the id; others
            // are logged and leave it open.
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(dialog, wParam);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

inline BOOL typing_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // TRUE lets the dialog place the focus itself, on the edit 101 with its text selected.
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, wParam);
        return TRUE;
    }
    return FALSE;
}

class QtDialogTest : public QtTest {
  protected:
    ResourceTable resources() override { return ResourceTable{owner_menus, all_dialogs}; }
    void SetUp() override {
        QtTest::SetUp();
        dialog_log = &log;
    }
    void TearDown() override {
        // Cleared while the log still exists, so messages during the base class's clean-up are not
        // recorded and no pointer to a destroyed fixture stays behind.
        dialog_log = nullptr;
        QtTest::TearDown();
    }

    HWND dialog() { return core().modal_dialog(); }
    // Looks the control up anew in the dialog open now, so it is for use in steps, while the modal
    // loop runs.
    QWidget* item(int id) { return backend.widget_of(GetDlgItem(dialog(), id)); }
    platform::qt::ModalPresenter* presenter_widget() { return nullptr; }

    // Returns the first visible top-level widget of the type, or null if there is none; the
    // visibility check passes over a dialog that is hidden but not yet destroyed.
    template <typename Widget>
    static Widget* shown_widget() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
                return found;
        }
        return nullptr;
    }

    DialogLog log;
};

}  // namespace qt_dialog_test
