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

}  // namespace
