// Dialogs, message boxes, the colour chooser, the file dialogs and help on the Qt backend, each
// answered the way a user would while the program waits in its modal loop.

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <fstream>
#include <vector>

#include "platform/qt/modal_presenter.h"
#include "qt_fixture.h"

namespace {

using qt_test::QtTest;

constexpr DialogItemTemplate sample_items[] = {
    {ControlClass::button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 60, 40, 14},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 60, 60, 40, 14},
    {ControlClass::edit, 101, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 10, 50, 12},
    {ControlClass::static_text, -1, "Number:", SS_LEFT, 10, 12, 50, 8},
    {ControlClass::button, 102, "&Tick", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, 60, 12},
    {ControlClass::static_text, -1, "", SS_BLACKFRAME, 5, 5, 120, 45},
    {ControlClass::button, 103, "", BS_OWNERDRAW, 90, 30, 19, 14},
};
constexpr DialogTemplate sample_dialogs[] = {
    {2, "Sample", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 20,
     20, 140, 80, "MS Sans Serif", 8, sample_items},
};

constexpr DialogItemTemplate open_items[] = {
    {ControlClass::static_text, FILE_DIALOG_NAME_LABEL, "File &Name:", SS_LEFT, 6, 6, 76, 9},
    {ControlClass::edit, FILE_DIALOG_NAME_EDIT, "", ES_AUTOHSCROLL | WS_BORDER, 6, 16, 90, 12},
    {ControlClass::list_box, FILE_DIALOG_FILE_LIST, "", WS_BORDER, 6, 32, 90, 68},
    {ControlClass::button, IDOK, "OK", BS_DEFPUSHBUTTON, 208, 6, 50, 14},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON, 208, 24, 50, 14},
    {ControlClass::button, FILE_DIALOG_READ_ONLY_CHECK, "&Read Only", BS_AUTOCHECKBOX, 208, 68, 50,
     12},
    {ControlClass::button, 100, "Clear Life Plane on Load", BS_AUTOCHECKBOX, 7, 137, 94, 12},
};
constexpr DialogItemTemplate save_items[] = {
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
constexpr DialogItemTemplate typing_items[] = {
    {ControlClass::edit, 101, "Ticks", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 10, 80, 12},
    {ControlClass::edit, 102, "", ES_MULTILINE | ES_WANTRETURN | WS_BORDER | WS_TABSTOP, 10, 26, 80,
     30},
    {ControlClass::button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 60, 40, 14},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 60, 60, 40, 14},
};

constexpr DialogItemTemplate radio_items[] = {
    {ControlClass::button, 201, "&Conway", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10, 60,
     12},
    {ControlClass::button, 202, "&High", BS_AUTORADIOBUTTON, 10, 24, 60, 12},
    {ControlClass::button, 203, "&Seeds", BS_AUTORADIOBUTTON, 10, 38, 60, 12},
    {ControlClass::button, 204, "&Other", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 80, 10, 60,
     12},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 80, 50, 40,
     14},
};

constexpr DialogTemplate all_dialogs[] = {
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

constexpr MenuItemTemplate owner_items[] = {{"&Options", 105}};
constexpr MenuTemplate owner_menus[] = {{1, owner_items}};

struct DialogLog {
    std::vector<UINT> messages;
    std::vector<WPARAM> commands;
    std::vector<UINT> draw_actions;
    int timer_ticks = 0;
};
DialogLog* dialog_log = nullptr;

BOOL sample_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (dialog_log)
        dialog_log->messages.push_back(message);
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemText(dialog, 101, "7");
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (dialog_log)
                dialog_log->draw_actions.push_back(item->itemAction);
            const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
            FillRect(item->hDC, &item->rcItem, brush);
            DeleteObject(brush);
            return TRUE;
        }
        case WM_COMMAND:
            if (dialog_log)
                dialog_log->commands.push_back(wParam);
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(dialog, wParam);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

class QtDialogTest : public QtTest {
  protected:
    ResourceTable resources() override { return ResourceTable{owner_menus, all_dialogs}; }
    void SetUp() override {
        QtTest::SetUp();
        dialog_log = &log;
    }
    void TearDown() override {
        dialog_log = nullptr;
        QtTest::TearDown();
    }

    HWND dialog() { return core().modal_dialog(); }
    QWidget* item(int id) { return backend.widget_of(GetDlgItem(dialog(), id)); }
    platform::qt::ModalPresenter* presenter_widget() { return nullptr; }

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

TEST_F(QtDialogTest, TemplateControlsSitAtTheirDialogUnitsAndOkEndsTheDialog) {
    const HWND owner = create_window();
    pump();
    std::vector<QRect> expected;
    std::vector<QRect> shown;
    bool edit_shows_text = false;
    bool check_box_checked_by_click = false;
    then([&] {
        for (int id : {IDOK, 101, 102, 103}) {
            RECT rect{0, 0, 0, 0};
            for (const DialogItemTemplate& control : sample_items) {
                if (control.id == id)
                    rect = {control.x, control.y, control.cx, control.cy};
            }
            MapDialogRect(dialog(), &rect);  // position and size, each converted on its own
            expected.push_back(QRect(rect.left, rect.top, rect.right, rect.bottom));
            shown.push_back(item(id)->geometry());
        }
        edit_shows_text = qobject_cast<QLineEdit*>(item(101))->text() == "7";
        QTest::mouseClick(item(102), Qt::LeftButton);
    });
    bool grayed_when_disabled = false;
    bool default_button_looks_default = false;
    then([&] {
        check_box_checked_by_click = qobject_cast<QCheckBox*>(item(102))->isChecked();
        default_button_looks_default = qobject_cast<QPushButton*>(item(IDOK))->isDefault();
        EnableWindow(GetDlgItem(dialog(), IDCANCEL), FALSE);
        grayed_when_disabled = !item(IDCANCEL)->isEnabled();
        EnableWindow(GetDlgItem(dialog(), IDCANCEL), TRUE);
        // Enter in the edit presses the default button.
        item(101)->setFocus();
        QTest::keyClick(item(101), Qt::Key_Return);
    });
    start_steps();
    const int result = DialogBox(instance(), MAKEINTRESOURCE(2), owner, sample_procedure);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(edit_shows_text);
    EXPECT_TRUE(check_box_checked_by_click);
    EXPECT_TRUE(grayed_when_disabled);
    EXPECT_TRUE(default_button_looks_default);
    EXPECT_NE(std::find(log.commands.begin(), log.commands.end(), 102), log.commands.end());
    EXPECT_NE(std::find(log.draw_actions.begin(), log.draw_actions.end(), ODA_DRAWENTIRE),
              log.draw_actions.end());
}

TEST_F(QtDialogTest, TypingEditsTheCoreTextAndEscapeCancels) {
    const HWND owner = create_window();
    pump();
    std::string text_after_typing;
    QImage owner_drawn;
    then([&] {
        auto* edit = qobject_cast<QLineEdit*>(item(101));
        // The focus moves in the core too, and a double click selects the word.
        QTest::mouseDClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, "42");
    });
    HWND focus_after_tab{};
    HWND check_box{};
    bool qt_focus_follows = false;
    then([&] {
        char buffer[16] = {};
        GetDlgItemText(dialog(), 101, buffer, sizeof buffer);
        text_after_typing = buffer;
        owner_drawn = item(103)->grab().toImage();
        QTest::keyClick(item(101), Qt::Key_Tab);  // the dialog's rule, not Qt's focus chain
    });
    then([&] {
        focus_after_tab = GetFocus();
        check_box = GetDlgItem(dialog(), 102);
        // The widget that gets the keys once the window manager activates the window.
        qt_focus_follows = item(102)->window()->focusWidget() == item(102);
        QTest::keyClick(item(102), Qt::Key_Escape);
    });
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(2), owner, sample_procedure), IDCANCEL);
    EXPECT_EQ(text_after_typing, "42");
    EXPECT_EQ(focus_after_tab, check_box);
    EXPECT_TRUE(qt_focus_follows);
    ASSERT_FALSE(owner_drawn.isNull());
    EXPECT_EQ(owner_drawn.pixelColor(5, 5), QColor(0, 0, 255));  // drawn through WM_DRAWITEM
}

BOOL typing_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, wParam);
        return TRUE;
    }
    return FALSE;
}

// A key pressed some times, or characters typed.
struct Keys {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int times = 1;
    const char* typed = nullptr;
};

// Keys typed into the edit that has the focus go through the program's queue in order; the
// edit's text, caret and selection are the core's, and the widget shows them.
TEST_F(QtDialogTest, KeysTypedIntoAnEditEditItAtTheCaretInOrder) {
    struct Case {
        const char* name;
        std::vector<Keys> keys;
        const char* text;
        int caret;
    };
    const Case cases[] = {
        {"the text the dialog selected is replaced", {{.typed = "Xy1"}}, "Xy1", 3},
        {"typing at the caret",
         {{Qt::Key_Home}, {.typed = "12"}, {Qt::Key_Left, Qt::NoModifier, 3}, {.typed = "3"}},
         "312Ticks",
         1},
        {"shift selects",
         {{Qt::Key_End}, {Qt::Key_Left, Qt::ShiftModifier, 2}, {.typed = "Z"}},
         "TicZ",
         4},
        {"delete and backspace",
         {{Qt::Key_Home}, {Qt::Key_Delete}, {Qt::Key_End}, {Qt::Key_Backspace}},
         "ick",
         3},
    };
    const HWND owner = create_window();
    pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string core_text;
        QString widget_text;
        int core_caret = -1;
        int widget_caret = -1;
        then([&] {
            QWidget* edit = item(101);
            for (const Keys& keys : c.keys) {
                for (int i = 0; i < keys.times; ++i) {
                    if (keys.typed)
                        QTest::keyClicks(edit, keys.typed);
                    else
                        QTest::keyClick(edit, keys.key, keys.modifiers);
                }
            }
        });
        then([&] {
            char buffer[32] = {};
            GetDlgItemText(dialog(), 101, buffer, sizeof buffer);
            core_text = buffer;
            core_caret = HIWORD(SendDlgItemMessage(dialog(), 101, EM_GETSEL, 0, 0));
            auto* line = qobject_cast<QLineEdit*>(item(101));
            widget_text = line->text();
            widget_caret = line->cursorPosition();
            QTest::keyClick(line, Qt::Key_Escape);
        });
        start_steps();
        EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(4), owner, typing_procedure), IDCANCEL);
        EXPECT_EQ(core_text, c.text);
        EXPECT_EQ(widget_text.toStdString(), c.text);
        EXPECT_EQ(core_caret, c.caret);
        EXPECT_EQ(widget_caret, c.caret);
    }
}

// Tab and Shift+Tab go round the tab stops both ways; the focus shows on buttons, and the
// default frame (and Enter) follow the focused push button, back to OK when the focus leaves them.
TEST_F(QtDialogTest, TabAndShiftTabMoveTheFocusAndTheDefaultButtonFollowsIt) {
    const HWND owner = create_window();
    pump();
    struct Seen {
        int focus = 0;
        bool widget_focused = false;
        bool focus_shown = false;
        bool ok_default = false;      // in the core
        bool cancel_default = false;  // in the core
        bool ok_looks_default = false;
        bool cancel_looks_default = false;
    };
    std::vector<Seen> seen;
    const auto look = [&] {
        Seen now;
        now.focus = GetDlgCtrlID(GetFocus());
        QWidget* focused = item(now.focus);
        now.widget_focused = focused && focused->window()->focusWidget() == focused;
        if (auto* button = qobject_cast<QPushButton*>(focused)) {
            QStyleOptionButton option;
            option.initFrom(button);
            now.focus_shown = (option.state & QStyle::State_HasFocus) &&
                              (option.state & QStyle::State_KeyboardFocusChange);
        }
        const auto core_default = [&](int id) {
            return (GetWindowLong(GetDlgItem(dialog(), id), GWL_STYLE) & BS_TYPEMASK) ==
                   BS_DEFPUSHBUTTON;
        };
        now.ok_default = core_default(IDOK);
        now.cancel_default = core_default(IDCANCEL);
        now.ok_looks_default = qobject_cast<QPushButton*>(item(IDOK))->isDefault();
        now.cancel_looks_default = qobject_cast<QPushButton*>(item(IDCANCEL))->isDefault();
        seen.push_back(now);
    };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        then([&, key, modifiers] {
            look();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : item(101),
                            key, modifiers);
        });
    };
    press(Qt::Key_Backtab, Qt::ShiftModifier);  // from the edit back round to Cancel
    press(Qt::Key_Backtab, Qt::ShiftModifier);  // to OK
    press(Qt::Key_Tab);                         // to Cancel
    press(Qt::Key_Tab);                         // round to the first edit
    press(Qt::Key_Backtab, Qt::ShiftModifier);  // to Cancel again
    press(Qt::Key_Return);                      // presses Cancel, which looks default
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(4), owner, typing_procedure), IDCANCEL);
    ASSERT_EQ(seen.size(), 6u);
    const int expected_focus[] = {101, IDCANCEL, IDOK, IDCANCEL, 101, IDCANCEL};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const Seen& now = seen[i];
        EXPECT_EQ(now.focus, expected_focus[i]);
        EXPECT_TRUE(now.widget_focused);
        const bool on_cancel = now.focus == IDCANCEL;
        EXPECT_EQ(now.focus_shown, now.focus == IDOK || on_cancel);
        EXPECT_EQ(now.cancel_default, on_cancel);
        EXPECT_EQ(now.ok_default, !on_cancel);
        EXPECT_EQ(now.cancel_looks_default, on_cancel);
        EXPECT_EQ(now.ok_looks_default, !on_cancel);
    }
}

BOOL radio_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CheckDlgButton(dialog, 201, BST_CHECKED);
        CheckDlgButton(dialog, 204, BST_CHECKED);
        return TRUE;
    }
    if (message == WM_COMMAND && wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// A click on an automatic radio button unchecks the rest of its group (and only of its group);
// the widgets show the core's checks, even two that the program set in one group.
TEST_F(QtDialogTest, AutoRadioButtonsUncheckTheirGroupAndWidgetsShowTheCoresChecks) {
    const HWND owner = create_window();
    pump();
    const int ids[] = {201, 202, 203, 204};
    std::vector<UINT> core_after_click, core_after_program;
    std::vector<bool> shown_after_click, shown_after_program;
    const auto note_checks = [&](std::vector<UINT>& core_checks, std::vector<bool>& shown) {
        for (int id : ids) {
            core_checks.push_back(IsDlgButtonChecked(dialog(), id));
            shown.push_back(qobject_cast<QAbstractButton*>(item(id))->isChecked());
        }
    };
    then([&] { QTest::mouseClick(item(203), Qt::LeftButton); });
    then([&] {
        note_checks(core_after_click, shown_after_click);
        CheckDlgButton(dialog(), 201, BST_CHECKED);  // the program's own check unchecks nothing
        note_checks(core_after_program, shown_after_program);
        QTest::mouseClick(item(IDCANCEL), Qt::LeftButton);
    });
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(5), owner, radio_procedure), IDCANCEL);
    EXPECT_EQ(core_after_click, (std::vector<UINT>{0, 0, 1, 1}));
    EXPECT_EQ(shown_after_click, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(core_after_program, (std::vector<UINT>{1, 0, 1, 1}));
    EXPECT_EQ(shown_after_program, (std::vector<bool>{true, false, true, true}));
}

// A button held with the mouse looks pressed while the pointer is over it, and a release away
// from it clicks nothing.
TEST_F(QtDialogTest, HeldButtonLooksPressedOnlyWithThePointerOverIt) {
    const HWND owner = create_window();
    pump();
    std::vector<bool> core_pressed;
    std::vector<bool> shown_down;
    const auto note = [&] {
        core_pressed.push_back((SendDlgItemMessage(dialog(), IDOK, BM_GETSTATE, 0, 0) & 4) != 0);
        shown_down.push_back(qobject_cast<QPushButton*>(item(IDOK))->isDown());
    };
    const auto move_to = [&](QPoint point) {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), item(IDOK)->mapToGlobal(QPointF(point)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(item(IDOK), &move);
    };
    then([&] { QTest::mousePress(item(IDOK), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); });
    then([&] {
        note();
        move_to(QPoint(-30, 5));
    });
    then([&] {
        note();
        move_to(QPoint(6, 5));
    });
    then([&] {
        note();
        move_to(QPoint(-30, 5));
    });
    then([&] { QTest::mouseRelease(item(IDOK), Qt::LeftButton, Qt::NoModifier, QPoint(-30, 5)); });
    then([&] {
        note();
        QTest::keyClick(item(IDOK), Qt::Key_Escape);
    });
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(4), owner, typing_procedure), IDCANCEL);
    EXPECT_EQ(core_pressed, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(shown_down, (std::vector<bool>{true, false, true, false}));
}

// Keys typed before the dialog is up (the command that opens it still queued) come first, and
// a click places the caret between keys typed before and after it.
TEST_F(QtDialogTest, TypeAheadAndClicksKeepTheOrderOfInput) {
    const HWND owner = create_window();
    pump();
    QTest::keyClicks(client_of(owner), "ab");
    std::string after_type_ahead;
    then([&] { QTest::keyClicks(item(101), "cd"); });
    then([&] {
        char buffer[32] = {};
        GetDlgItemText(dialog(), 101, buffer, sizeof buffer);
        after_type_ahead = buffer;
        auto* line = qobject_cast<QLineEdit*>(item(101));
        QTest::keyClick(line, Qt::Key_E);
        // A click at the far left puts the caret before the first character natively.
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(1, line->height() / 2));
        QTest::keyClick(line, Qt::Key_F);
    });
    std::string after_click;
    then([&] {
        char buffer[32] = {};
        GetDlgItemText(dialog(), 101, buffer, sizeof buffer);
        after_click = buffer;
        QTest::keyClick(item(101), Qt::Key_Escape);
    });
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(4), owner, typing_procedure), IDCANCEL);
    EXPECT_EQ(after_type_ahead, "abcd");
    EXPECT_EQ(after_click, "fabcde");
}

TEST_F(QtDialogTest, OwnerGetsNoInputWhileItsDialogIsOpenAndTimersKeepTicking) {
    const HWND owner =
        create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, LoadMenu(instance(), MAKEINTRESOURCE(1)));
    SetTimer(owner, 1, 10, nullptr);
    pump();
    QWidget* owner_client = client_of(owner);
    QMenuBar* owner_menu = backend.widget_of(owner)->findChild<QMenuBar*>();
    bool menu_enabled_while_open = true;
    then([&] {
        QTest::mouseClick(owner_client, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        menu_enabled_while_open = owner_menu->isEnabled();
        owner_menu->actions().at(0)->trigger();
    });
    then([] {});
    then([&] { QTest::mouseClick(item(IDCANCEL), Qt::LeftButton); });
    record.messages.clear();
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(2), owner, sample_procedure), IDCANCEL);
    EXPECT_TRUE(received(owner, {WM_LBUTTONDOWN}).empty());
    EXPECT_TRUE(received(owner, {WM_COMMAND}).empty());
    EXPECT_FALSE(menu_enabled_while_open);
    EXPECT_TRUE(owner_menu->isEnabled());
    EXPECT_FALSE(received(owner, {WM_TIMER}).empty());
    KillTimer(owner, 1);
}

TEST_F(QtDialogTest, MessageBoxShowsTextAndReturnsTheButtonPressed) {
    const HWND owner = create_window();
    SetTimer(owner, 1, 10, nullptr);
    pump();
    QString title;
    QString text;
    then([&] {
        auto* box = shown_widget<QMessageBox>();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
    });
    then([&] { shown_widget<QMessageBox>()->button(QMessageBox::No)->click(); });
    record.messages.clear();
    start_steps();
    EXPECT_EQ(MessageBox(owner, "Replace it?\r\nSure?", "Morvel", MB_YESNO | MB_ICONEXCLAMATION),
              IDNO);
    EXPECT_EQ(title, "Morvel");
    EXPECT_EQ(text, "Replace it?\nSure?");
    EXPECT_FALSE(received(owner, {WM_TIMER}).empty());
    KillTimer(owner, 1);
}

TEST_F(QtDialogTest, ColorChooserTakesAndGivesBackTheCustomColors) {
    const HWND owner = create_window();
    pump();
    COLORREF custom[16];
    for (int i = 0; i < 16; ++i)
        custom[i] = RGB(i * 10, 0, 0);
    QColor offered_custom;
    QColor offered_current;
    then([&] {
        auto* chooser = shown_widget<QColorDialog>();
        ASSERT_NE(chooser, nullptr);
        offered_custom = QColorDialog::customColor(3);
        offered_current = chooser->currentColor();
        QColorDialog::setCustomColor(5, QColor(9, 8, 7));
        chooser->setCurrentColor(QColor(1, 2, 3));
        chooser->accept();
    });
    start_steps();
    CHOOSECOLOR request;
    request.hwndOwner = owner;
    request.rgbResult = RGB(40, 50, 60);
    request.lpCustColors = custom;
    request.Flags = CC_RGBINIT;
    ASSERT_TRUE(ChooseColor(&request));
    EXPECT_EQ(request.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(offered_custom, QColor(30, 0, 0));
    EXPECT_EQ(offered_current, QColor(40, 50, 60));
    EXPECT_EQ(custom[5], RGB(9, 8, 7));
    EXPECT_EQ(custom[6], RGB(60, 0, 0));

    then([&] { shown_widget<QColorDialog>()->reject(); });
    start_steps();
    request.rgbResult = RGB(40, 50, 60);
    EXPECT_FALSE(ChooseColor(&request));
    EXPECT_EQ(request.rgbResult, RGB(40, 50, 60));
}

struct HookLog {
    bool checked_at_ok = true;
};
HookLog* hook_log = nullptr;

UINT open_hook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        CheckDlgButton(dialog, 100, BST_CHECKED);
    if (message == WM_COMMAND && wParam == IDOK && hook_log) {
        hook_log->checked_at_ok = IsDlgButtonChecked(dialog, 100) == BST_CHECKED;
    }
    return 0;
}

TEST_F(QtDialogTest, OpenDialogShowsTheTemplateCheckBoxAndTheHookSeesItsState) {
    // Away from the screen's top left, where a chooser placed by nobody would open.
    const HWND owner =
        create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, HMENU(), RECT{500, 400, 900, 700});
    wait_until_shown(owner);
    QPoint chooser_off_centre;
    QTemporaryDir directory;
    const std::string file = directory.path().toStdString() + "/glider.lif";
    std::ofstream(file) << "#Life 1.05\n";
    HookLog hooks;
    hook_log = &hooks;
    QString check_box_text;
    bool checked_when_shown = false;
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        ASSERT_NE(chooser, nullptr);
        QCheckBox* check_box = nullptr;
        for (QCheckBox* candidate : chooser->findChildren<QCheckBox*>()) {
            if (candidate->text() == "Clear Life Plane on Load")
                check_box = candidate;
        }
        ASSERT_NE(check_box, nullptr);
        chooser_off_centre =
            chooser->frameGeometry().center() - backend.widget_of(owner)->frameGeometry().center();
        check_box_text = check_box->text();
        checked_when_shown = check_box->isChecked();
        QTest::mouseClick(check_box, Qt::LeftButton);
    });
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        chooser->selectFile(QString::fromStdString(file));
        static_cast<QDialog*>(chooser)->accept();  // as the Open button does
    });
    start_steps();
    char path[256] = {};
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.hInstance = instance();
    request.lpstrFilter = "Drovan files (*.lif)\0*.lif\0All Files (*.*)\0*.*\0";
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.lpstrInitialDir = nullptr;
    request.lpstrTitle = "Open life pattern";
    request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    request.lpfnHook = open_hook;
    request.lpTemplateName = MAKEINTRESOURCE(7);
    EXPECT_TRUE(GetOpenFileName(&request));
    EXPECT_LE(chooser_off_centre.manhattanLength(), 40)
        << chooser_off_centre.x() << "," << chooser_off_centre.y();
    hook_log = nullptr;
    EXPECT_EQ(std::string(path), file);
    EXPECT_EQ(check_box_text, "Clear Life Plane on Load");
    EXPECT_TRUE(checked_when_shown);
    EXPECT_FALSE(hooks.checked_at_ok);
}

struct SaveHookLog {
    std::string description;
    std::string comments;
};
SaveHookLog* save_log = nullptr;

UINT save_hook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetDlgItemText(dialog, 101, "Glider");
        SetDlgItemText(dialog, 102, "first\r\nsecond");
    }
    if (message == WM_COMMAND && wParam == IDOK && save_log) {
        char text[256] = {};
        GetDlgItemText(dialog, 101, text, sizeof text);
        save_log->description = text;
        GetDlgItemText(dialog, 102, text, sizeof text);
        save_log->comments = text;
    }
    return 0;
}

TEST_F(QtDialogTest, SaveDialogShowsTheTemplateFieldsAndTheHookReadsWhatWasTyped) {
    const HWND owner = create_window();
    pump();
    QTemporaryDir directory;
    const QString file = directory.path() + "/saved.lif";
    SaveHookLog hooks;
    save_log = &hooks;
    QString comments_shown;
    std::vector<QPointer<QWidget>> fields;
    std::vector<QRect> places;
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        ASSERT_NE(chooser, nullptr);
        QLineEdit* description = nullptr;
        for (QLineEdit* edit : chooser->findChildren<QLineEdit*>()) {
            if (edit->text() == "Glider")
                description = edit;
        }
        auto* comments = chooser->findChild<QPlainTextEdit*>();
        ASSERT_NE(description, nullptr);
        ASSERT_NE(comments, nullptr);
        fields = {description, comments};
        for (QWidget* field : fields)
            places.push_back(field->geometry());
        comments_shown = comments->toPlainText();
        QTest::mouseClick(description, Qt::LeftButton);
        description->end(false);
        QTest::keyClicks(description, " gun");
        QTest::mouseClick(comments->viewport(), Qt::LeftButton);
        comments->moveCursor(QTextCursor::End);
        QTest::keyClick(comments, Qt::Key_Return);
        QTest::keyClicks(comments, "third");
    });
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        // The core has taken the keys and shown its texts: the fields stay where they were.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            ASSERT_TRUE(fields[i]);
            EXPECT_TRUE(fields[i]->isVisible()) << i;
            EXPECT_EQ(fields[i]->geometry(), places[i]) << i;
            EXPECT_TRUE(fields[i]->parentWidget()->rect().contains(fields[i]->geometry())) << i;
        }
        chooser->selectFile(file);
        static_cast<QDialog*>(chooser)->accept();
    });
    start_steps();
    char path[256] = {};
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.hInstance = instance();
    request.lpstrFilter = "Drovan files (*.lif)\0*.lif\0";
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.lpstrTitle = "Save life pattern";
    request.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                    OFN_NOREADONLYRETURN | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    request.lpfnHook = save_hook;
    request.lpTemplateName = MAKEINTRESOURCE(3);
    EXPECT_TRUE(GetSaveFileName(&request));
    save_log = nullptr;
    EXPECT_EQ(QString::fromStdString(path), file);
    EXPECT_EQ(comments_shown, "first\nsecond");
    EXPECT_EQ(hooks.description, "Glider gun");
    EXPECT_EQ(hooks.comments, "first\r\nsecond\r\nthird");
}

// What the user types into the chooser's own name field.
void type_file_name(QFileDialog* chooser, const QString& name) {
    chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
}

TEST_F(QtDialogTest, MissingFileIsReportedAboveTheChooserWhichOpensAgainWhereTheUserWas) {
    const HWND owner = create_window();
    pump();
    QTemporaryDir directory;
    const QString folder = directory.path() + "/patterns";
    QDir().mkpath(folder);
    const std::string file = folder.toStdString() + "/glider.lif";
    std::ofstream(file) << "#Life 1.05\n";
    bool box_above_chooser = false;
    QString directory_when_reopened;
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        ASSERT_NE(chooser, nullptr);
        chooser->setDirectory(folder);
        type_file_name(chooser, "missing.lif");
        static_cast<QDialog*>(chooser)->accept();
    });
    then([&] {
        auto* box = shown_widget<QMessageBox>();
        ASSERT_NE(box, nullptr);
        box_above_chooser = qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr;
        box->button(QMessageBox::Ok)->click();
    });
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        ASSERT_NE(chooser, nullptr);
        directory_when_reopened = chooser->directory().absolutePath();
        type_file_name(chooser, "glider.lif");
        static_cast<QDialog*>(chooser)->accept();
    });
    start_steps();
    char path[256] = {};
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.lpstrFilter = "Drovan files (*.lif)\0*.lif\0";
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.lpstrInitialDir = nullptr;
    request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    EXPECT_TRUE(GetOpenFileName(&request));
    EXPECT_EQ(std::string(path), file);
    EXPECT_TRUE(box_above_chooser);
    EXPECT_EQ(directory_when_reopened, QDir(folder).absolutePath());
}

TEST_F(QtDialogTest, HelpViewerShowsTheProgramsDocumentAndQuits) {
    const HWND owner = create_window();
    pump();
    QTemporaryDir directory;
    const std::string file = directory.path().toStdString() + "/morvel.hlp";
    std::ofstream(file) << "# Morvel Help\n\nPress g to start the run.\n";
    EXPECT_TRUE(WinHelp(owner, file.c_str(), HELP_INDEX, 0));
    auto* browser = QApplication::activeWindow() ? nullptr : static_cast<QTextBrowser*>(nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = widget->findChild<QTextBrowser*>(); found && widget->isVisible())
            browser = found;
    }
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("Press g to start the run."));
    EXPECT_TRUE(WinHelp(owner, file.c_str(), HELP_HELPONHELP, 0));
    EXPECT_TRUE(browser->toPlainText().contains("Using Help"));
    EXPECT_TRUE(WinHelp(owner, file.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(browser->window()->isVisible());
}

}  // namespace
