// The Open and Save choosers on the Qt backend: the fields of the program's templates in them, the
// hooks that see those fields, and a missing file reported above the chooser.

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <vector>

#include "qt_dialog_fixture.h"

namespace {

using namespace qt_dialog_test;

// Plays the user against a file chooser while GetOpenFileName or GetSaveFileName blocks. The steps
// queued with then run inside that call's modal loop, and most checks follow once it returns.
// Template fields exist both as widgets in the chooser and as controls of the dialog handle given
// to the hook, so a test can act on one side and check the other. The hooks are plain functions
// without captures: hook_log and save_log carry their results to a test's local, and must be set
// before the call and cleared before that local dies.
struct HookLog {
    // Starts true, so a recorded false can only come from the hook having seen IDOK with the box
    // unticked.
    bool checked_at_ok = true;
};
// While null, open_hook still ticks the box but records nothing.
HookLog* hook_log = nullptr;

UINT open_hook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // Ticking through the dialog handle means a ticked widget in the chooser shows that the core's
    // state reached it.
    if (message == WM_INITDIALOG)
        CheckDlgButton(dialog, 100, BST_CHECKED);
    // The whole of wParam is compared, so this matches only when the notification code in its high
    // word is zero, as it is for a button click.
    if (message == WM_COMMAND && wParam == IDOK && hook_log) {
        hook_log->checked_at_ok = IsDlgButtonChecked(dialog, 100) == BST_CHECKED;
    }
    // Zero leaves the message to the default handling, so watching IDOK does not hold the chooser
    // open.
    return 0;
}

// Open as the program asks for it: the template with the check box (7) and open_hook.
OPENFILENAME open_request_with_template(HWND owner, HINSTANCE instance, char (&path)[256]) {
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.hInstance = instance;
    // The list ends at two nulls in a row: the one written after *.lif and the one the literal
    // adds itself.
    request.lpstrFilter = "Drovan files (*.lif)\0*.lif\0";
    request.lpstrFile = path;
    // path is a reference to an array, so sizeof gives its 256 bytes; as a plain pointer it would
    // give the pointer's size.
    request.nMaxFile = sizeof path;
    // The hook and the template name below count only because their two ENABLE flags are set here.
    request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    request.lpfnHook = open_hook;
    request.lpTemplateName = MAKEINTRESOURCE(7);
    return request;
}

TEST_F(QtDialogTest, OpenDialogShowsTheTemplateCheckBoxAndTheHookSeesItsState) {
    // Away from the screen's top left, where a chooser placed by nobody would open.
    const HWND owner =
        create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, HMENU(), RECT{500, 400, 900, 700});
    // The owner's frame must have settled, because the first step measures the chooser's centre
    // against it.
    wait_until_shown(owner);
    QPoint chooser_off_centre;
    QTemporaryDir directory;
    const std::string file = directory.path().toStdString() + "/glider.lif";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before OFN_FILEMUSTEXIST looks for it.
    std::ofstream(file) << "#Life 1.05\n";
    HookLog hooks;
    hook_log = &hooks;
    QString check_box_text;
    bool checked_when_shown = false;
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        // A failed ASSERT inside a step returns from that lambda alone; the steps after it still
        // run.
        ASSERT_NE(chooser, nullptr);
        QCheckBox* check_box = nullptr;
        // Searched by caption, since findChildren would also return any check box that belongs to
        // the chooser itself.
        for (QCheckBox* candidate : chooser->findChildren<QCheckBox*>()) {
            if (candidate->text() == "Clear Life Plane on Load")
                check_box = candidate;
        }
        ASSERT_NE(check_box, nullptr);
        chooser_off_centre =
            chooser->frameGeometry().center() - backend.widget_of(owner)->frameGeometry().center();
        check_box_text = check_box->text();
        // Read before the click below, so it holds what the hook set at WM_INITDIALOG.
        checked_when_shown = check_box->isChecked();
        QTest::mouseClick(check_box, Qt::LeftButton);
    });
    // A step of its own, so the core has dispatched the click on the box before the choice is
    // accepted and the hook reads the state.
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        chooser->selectFile(QString::fromStdString(file));
        // QFileDialog declares accept protected, but it is public in QDialog; the call is virtual,
        // so the file dialog's own checks still run.
        static_cast<QDialog*>(chooser)->accept();  // as the Open button does
    });
    start_steps();
    char path[256] = {};
    OPENFILENAME request = open_request_with_template(owner, instance(), path);
    request.lpstrFilter = "Drovan files (*.lif)\0*.lif\0All Files (*.*)\0*.*\0";
    // Filter indexes count from 1, so this picks the *.lif pair and not *.*.
    request.nFilterIndex = 1;
    request.lpstrTitle = "Open life pattern";
    EXPECT_TRUE(GetOpenFileName(&request));
    // Adds the horizontal and vertical distances: an offset of (12, -20) gives 32 and passes, (30,
    // 15) gives 45 and fails.
    EXPECT_LE(chooser_off_centre.manhattanLength(), 40)
        << chooser_off_centre.x() << "," << chooser_off_centre.y();
    hook_log = nullptr;
    EXPECT_EQ(std::string(path), file);
    EXPECT_EQ(check_box_text, "Clear Life Plane on Load");
    EXPECT_TRUE(checked_when_shown);
    // The hook ticked the box and one click unticked it, so false here shows that the click
    // reached the core.
    EXPECT_FALSE(hooks.checked_at_ok);
}

struct SaveHookLog {
    // Kept so that a test can compare GetFocus with the template's own controls.
    HWND dialog;
    std::string description;
    std::string comments;
};
SaveHookLog* save_log = nullptr;

UINT save_hook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        if (save_log)
            save_log->dialog = dialog;
        // Outside the save_log check, so the fields are filled whether or not a test is recording.
        SetDlgItemText(dialog, 101, "Glider");
        // The core's text breaks lines with \r\n; the widget is expected to show the same break as
        // \n.
        SetDlgItemText(dialog, 102, "first\r\nsecond");
    }
    if (message == WM_COMMAND && wParam == IDOK && save_log) {
        char text[256] = {};
        GetDlgItemText(dialog, 101, text, sizeof text);
        // Copied into a string at once, because the next read reuses the buffer.
        save_log->description = text;
        GetDlgItemText(dialog, 102, text, sizeof text);
        save_log->comments = text;
    }
    return 0;
}

// Save as the program asks for it: the template with the three fields (3) and save_hook.
OPENFILENAME save_request_with_template(HWND owner, HINSTANCE instance, char (&path)[256]) {
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.hInstance = instance;
    request.lpstrFilter = "Drovan files (*.lif)\0*.lif\0";
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    // With OFN_OVERWRITEPROMPT an existing file would bring up a question that no step answers, so
    // the tests save to a name that is new in a fresh temporary directory.
    request.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                    OFN_NOREADONLYRETURN | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    request.lpfnHook = save_hook;
    request.lpTemplateName = MAKEINTRESOURCE(3);
    return request;
}

TEST_F(QtDialogTest, SaveDialogShowsTheTemplateFieldsAndTheHookReadsWhatWasTyped) {
    const HWND owner = create_window();
    pump();
    QTemporaryDir directory;
    const QString file = directory.path() + "/saved.lif";
    SaveHookLog hooks;
    save_log = &hooks;
    QString comments_shown;
    // A QPointer turns null when its widget is destroyed, so the second step can tell a field that
    // was kept from one that was rebuilt.
    std::vector<QPointer<QWidget>> fields;
    std::vector<QRect> places;
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        ASSERT_NE(chooser, nullptr);
        QLineEdit* description = nullptr;
        // The chooser has a line edit of its own for the file name; the text set by the hook tells
        // the template's field apart.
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
        // The click leaves the caret wherever it landed; moving it to the end without selecting
        // makes the typed text append, giving "Glider gun".
        description->end(false);
        QTest::keyClicks(description, " gun");
        // A text edit takes its mouse events on the viewport, while the keys below go to the edit
        // itself.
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
            // Both rectangles are in the parent's coordinates, so this fails if any part of a
            // field would be clipped.
            EXPECT_TRUE(fields[i]->parentWidget()->rect().contains(fields[i]->geometry())) << i;
        }
        chooser->selectFile(file);
        static_cast<QDialog*>(chooser)->accept();
    });
    start_steps();
    char path[256] = {};
    OPENFILENAME request = save_request_with_template(owner, instance(), path);
    request.lpstrTitle = "Save life pattern";
    EXPECT_TRUE(GetSaveFileName(&request));
    save_log = nullptr;
    EXPECT_EQ(QString::fromStdString(path), file);
    EXPECT_EQ(comments_shown, "first\nsecond");
    EXPECT_EQ(hooks.description, "Glider gun");
    // Return and "third" were typed into the widget after "second"; the hook reads every break as
    // \r\n again.
    EXPECT_EQ(hooks.comments, "first\r\nsecond\r\nthird");
}

// What the user types into the chooser's own name field.
void type_file_name(QFileDialog* chooser, const QString& name) {
    // The object name belongs to Qt's own file dialog. setText replaces the whole name without
    // sending any key events.
    chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
}

// Null when the chooser has no such box, which the caller has to check before using it.
QCheckBox* clear_box_of(QFileDialog* chooser) {
    for (QCheckBox* candidate : chooser->findChildren<QCheckBox*>()) {
        if (candidate->text() == "Clear Life Plane on Load")
            return candidate;
    }
    return nullptr;
}

// Keys pressed on the template's check box inside the Open chooser, once a click has ticked it
// and given it the focus: Tab leaves it along the chooser's focus chain and Shift+Tab comes
// back, Space still ticks it, and Return takes the choice or Escape cancels it as the chooser's
// own buttons do.
TEST_F(QtDialogTest, OpenChooserTakesTabReturnAndEscapeOnItsCheckBox) {
    struct Case {
        const char* name;
        // Each Space toggles the box, which starts unticked after the click: 0 leaves it unticked,
        // 1 ticks it, 2 unticks it again.
        int spaces;
        Qt::Key last;
        bool chosen;
        // Compared only for the cases that end in a choice; the Escape row's value is not used.
        bool checked_at_ok;
    };
    const Case cases[] = {
        {"Escape after a click", 0, Qt::Key_Escape, false, false},
        {"Return after a click", 0, Qt::Key_Return, true, false},
        {"Return after a click and Space", 1, Qt::Key_Return, true, true},
        {"Enter after a click and Space twice", 2, Qt::Key_Enter, true, false},
    };
    const HWND owner = create_window();
    pump();
    QTemporaryDir directory;
    const std::string file = directory.path().toStdString() + "/glider.lif";
    std::ofstream(file) << "#Life 1.05\n";
    // Once is enough for all the cases: the timer fires only while events are processed, so each
    // case's steps are queued before its chooser opens.
    start_steps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookLog hooks;
        hook_log = &hooks;
        QPointer<QCheckBox> box;
        HWND box_window;
        bool focus_on_box_after_click = false;
        bool tab_left_the_box = false;
        bool back_on_box = false;
        then([&] {
            auto* chooser = shown_widget<QFileDialog>();
            ASSERT_NE(chooser, nullptr);
            box = clear_box_of(chooser);
            ASSERT_NE(box, nullptr);
            // The name goes in before the click, so a later Return has a file to take and the
            // click is the last thing to move the focus.
            type_file_name(chooser, QString::fromStdString(file));
            QTest::mouseClick(box, Qt::LeftButton);  // unticks what the hook ticked
        });
        // Each key gets its own step, because the focus it moves can be read only after the core
        // has dispatched it.
        then([&] {
            ASSERT_TRUE(box);
            box_window = GetFocus();
            // Qt's focus and the core's focus are checked together; the control with id 100 is the
            // template's check box.
            focus_on_box_after_click =
                box->window()->focusWidget() == box.data() && GetDlgCtrlID(box_window) == 100;
            QTest::keyClick(box, Qt::Key_Tab);
        });
        then([&] {
            ASSERT_TRUE(box);
            QWidget* focus = box->window()->focusWidget();
            tab_left_the_box = focus && focus != box.data();
            // Qt reports Shift+Tab as Key_Backtab. If nothing has the focus the key goes to the
            // box, so the script carries on and the flag above records the failure.
            QTest::keyClick(focus ? focus : box.data(), Qt::Key_Backtab, Qt::ShiftModifier);
        });
        then([&] {
            ASSERT_TRUE(box);
            back_on_box = box->window()->focusWidget() == box.data() && GetFocus() == box_window;
            for (int i = 0; i < c.spaces; ++i)
                QTest::keyClick(box, Qt::Key_Space);
        });
        then([&] {
            ASSERT_TRUE(box);
            QTest::keyClick(box, c.last);
        });
        char path[256] = {};
        OPENFILENAME request = open_request_with_template(owner, instance(), path);
        EXPECT_EQ(GetOpenFileName(&request), c.chosen ? TRUE : FALSE);
        // Cleared inside the loop, because hooks dies at the end of each round.
        hook_log = nullptr;
        EXPECT_TRUE(focus_on_box_after_click);
        EXPECT_TRUE(tab_left_the_box);
        EXPECT_TRUE(back_on_box);
        if (c.chosen) {
            EXPECT_EQ(std::string(path), file);
            EXPECT_EQ(hooks.checked_at_ok, c.checked_at_ok);
        }
    }
}

// Tab goes from one of the Save template's fields to the next in the chooser, the core's focus
// with it (the text selected, as the dialog's Tab selects it), and Shift+Tab back; Return makes
// a new line in the comments, which take it, and takes the choice from a one-line field.
TEST_F(QtDialogTest, TabMovesAmongTheSaveChoosersFieldsAndReturnTakesTheChoice) {
    const HWND owner = create_window();
    pump();
    QTemporaryDir directory;
    const QString file = directory.path() + "/saved.lif";
    SaveHookLog hooks;
    save_log = &hooks;
    QPointer<QLineEdit> description;
    QPointer<QPlainTextEdit> comments;
    bool comments_focused_by_tab = false;
    bool description_focused_by_shift_tab = false;
    then([&] {
        auto* chooser = shown_widget<QFileDialog>();
        ASSERT_NE(chooser, nullptr);
        for (QLineEdit* edit : chooser->findChildren<QLineEdit*>()) {
            if (edit->text() == "Glider")
                description = edit;
        }
        comments = chooser->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(description);
        ASSERT_TRUE(comments);
        // Return in the last step can take the choice only if the chooser already has a name.
        type_file_name(chooser, file);
        QTest::mouseClick(description, Qt::LeftButton);
    });
    then([&] {
        ASSERT_TRUE(description);
        QTest::keyClick(description, Qt::Key_Tab);
    });
    then([&] {
        ASSERT_TRUE(comments);
        // hooks.dialog was filled at WM_INITDIALOG; 102 is the comments field, so this checks that
        // the core's focus followed Qt's.
        comments_focused_by_tab = comments->window()->focusWidget() == comments.data() &&
                                  GetFocus() == GetDlgItem(hooks.dialog, 102);
        // Tab selected the whole text, so Z replaces "first\r\nsecond"; with Return and w the
        // comments become "Z\r\nw".
        QTest::keyClicks(comments, "Z");
        QTest::keyClick(comments, Qt::Key_Return);
        QTest::keyClicks(comments, "w");
        QTest::keyClick(comments, Qt::Key_Backtab, Qt::ShiftModifier);
    });
    then([&] {
        ASSERT_TRUE(description);
        description_focused_by_shift_tab =
            description->window()->focusWidget() == description.data() &&
            GetFocus() == GetDlgItem(hooks.dialog, 101);
        QTest::keyClick(description, Qt::Key_Return);
    });
    start_steps();
    char path[256] = {};
    OPENFILENAME request = save_request_with_template(owner, instance(), path);
    EXPECT_TRUE(GetSaveFileName(&request));
    save_log = nullptr;
    EXPECT_TRUE(comments_focused_by_tab);
    EXPECT_TRUE(description_focused_by_shift_tab);
    EXPECT_EQ(QString::fromStdString(path), file);
    // Tabbing back selects this text too, and Return must take the choice without replacing it.
    EXPECT_EQ(hooks.description, "Glider");
    EXPECT_EQ(hooks.comments, "Z\r\nw");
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
        // Moves away from the folder the chooser started in, so that reopening in this one shows
        // the user's place was kept.
        chooser->setDirectory(folder);
        type_file_name(chooser, "missing.lif");
        static_cast<QDialog*>(chooser)->accept();
    });
    then([&] {
        auto* box = shown_widget<QMessageBox>();
        ASSERT_NE(box, nullptr);
        // The parent shows what the box was opened over: it must be the chooser and not the owner
        // window.
        box_above_chooser = qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr;
        box->button(QMessageBox::Ok)->click();
    });
    then([&] {
        // Looked up afresh, since the chooser that opens again need not be the same widget.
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
    // The program names no folder, so the one seen on reopening cannot have come from the request.
    request.lpstrInitialDir = nullptr;
    request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    // One call covers both rounds: the missing name does not end it, and it returns with the
    // second choice.
    EXPECT_TRUE(GetOpenFileName(&request));
    EXPECT_EQ(std::string(path), file);
    EXPECT_TRUE(box_above_chooser);
    EXPECT_EQ(directory_when_reopened, QDir(folder).absolutePath());
}

}  // namespace
