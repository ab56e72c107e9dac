// Dialogs from templates on the Qt backend: their controls where the dialog units put them, and
// the modal loop that keeps the input in order, keeps it from the owner and keeps timers ticking.

#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "qt_dialog_fixture.h"

namespace {

using namespace qt_dialog_test;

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
                // Width and height go into right and bottom. MapDialogRect scales left and right
                // by the horizontal unit and top and bottom by the vertical one, so sizes convert
                // as well as positions.
                if (control.id == id)
                    rect = {control.x, control.y, control.cx, control.cy};
            }
            MapDialogRect(dialog(), &rect);  // position and size, each converted on its own
            // After the mapping, right and bottom still hold a width and a height, which is what
            // QRect takes as its last two arguments.
            expected.push_back(QRect(rect.left, rect.top, rect.right, rect.bottom));
            shown.push_back(item(id)->geometry());
        }
        edit_shows_text = qobject_cast<QLineEdit*>(item(101))->text() == "7";
        // The resulting check is read in the next step, so that the dialog's loop can handle the
        // click in between.
        QTest::mouseClick(item(102), Qt::LeftButton);
    });
    bool grayed_when_disabled = false;
    bool default_button_looks_default = false;
    then([&] {
        check_box_checked_by_click = qobject_cast<QCheckBox*>(item(102))->isChecked();
        default_button_looks_default = qobject_cast<QPushButton*>(item(IDOK))->isDefault();
        // The widget is examined straight after the call, without going back to the loop, so
        // EnableWindow has to reach it at once. Cancel is enabled again before the dialog goes on.
        EnableWindow(GetDlgItem(dialog(), IDCANCEL), FALSE);
        grayed_when_disabled = !item(IDCANCEL)->isEnabled();
        EnableWindow(GetDlgItem(dialog(), IDCANCEL), TRUE);
        // Enter in the edit presses the default button.
        item(101)->setFocus();
        QTest::keyClick(item(101), Qt::Key_Return);
    });
    // DialogBox does not return until the dialog ends, so the steps must be queued and started
    // before it is called.
    start_steps();
    const int result = DialogBox(instance(), MAKEINTRESOURCE(2), owner, sample_procedure);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(edit_shows_text);
    EXPECT_TRUE(check_box_checked_by_click);
    EXPECT_TRUE(grayed_when_disabled);
    EXPECT_TRUE(default_button_looks_default);
    // The click on the check box must reach the program as a command, not just change the widget.
    EXPECT_NE(std::find(log.commands.begin(), log.commands.end(), 102), log.commands.end());
    // The owner-drawn button must have been asked for a complete drawing at least once.
    EXPECT_NE(std::find(log.draw_actions.begin(), log.draw_actions.end(), ODA_DRAWENTIRE),
              log.draw_actions.end());
}

// Keys typed before the dialog is up (the command that opens it still queued) come first, and
// a click places the caret between keys typed before and after it.
TEST_F(QtDialogTest, TypeAheadAndClicksKeepTheOrderOfInput) {
    const HWND owner = create_window();
    pump();
    // Sent to the owner's window, since the dialog does not exist yet. Nothing is pumped
    // afterwards, so the keys are still waiting when DialogBox starts.
    QTest::keyClicks(client_of(owner), "ab");
    std::string after_type_ahead;
    then([&] { QTest::keyClicks(item(101), "cd"); });
    then([&] {
        char buffer[32] = {};
        GetDlgItemText(dialog(), 101, buffer, sizeof buffer);
        after_type_ahead = buffer;
        auto* line = qobject_cast<QLineEdit*>(item(101));
        // The key, the click and the next key are sent without returning to the loop, so the
        // result depends on the order in which they are handled, not on pauses between them.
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
    // "e" goes to the end of "abcd", the click moves the caret to the front, and "f" lands there.
    // If the click overtook the first key, "e" would be near the front as well.
    EXPECT_EQ(after_click, "fabcde");
}

TEST_F(QtDialogTest, OwnerGetsNoInputWhileItsDialogIsOpenAndTimersKeepTicking) {
    const HWND owner =
        create_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, LoadMenu(instance(), MAKEINTRESOURCE(1)));
    // A short interval, so that several ticks fall due while the dialog is open.
    SetTimer(owner, 1, 10, nullptr);
    pump();
    QWidget* owner_client = client_of(owner);
    QMenuBar* owner_menu = backend.widget_of(owner)->findChild<QMenuBar*>();
    // Starts as true so that the check fails if the step never runs.
    bool menu_enabled_while_open = true;
    then([&] {
        QTest::mouseClick(owner_client, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        menu_enabled_while_open = owner_menu->isEnabled();
        // Triggers the action itself, without going through the menu bar, so a command is kept
        // from the owner by more than the bar being disabled.
        owner_menu->actions().at(0)->trigger();
    });
    // An empty step gives the loop another turn, so that input wrongly passed to the owner has
    // time to arrive before the dialog closes.
    then([] {});
    then([&] { QTest::mouseClick(item(IDCANCEL), Qt::LeftButton); });
    // Drops what the owner received while it was being set up; the checks below then concern the
    // time from here on.
    record.messages.clear();
    start_steps();
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(2), owner, sample_procedure), IDCANCEL);
    EXPECT_TRUE(received(owner, {WM_LBUTTONDOWN}).empty());
    EXPECT_TRUE(received(owner, {WM_COMMAND}).empty());
    EXPECT_FALSE(menu_enabled_while_open);
    // Closing the dialog must give the owner its menu back.
    EXPECT_TRUE(owner_menu->isEnabled());
    EXPECT_FALSE(received(owner, {WM_TIMER}).empty());
    KillTimer(owner, 1);
}

}  // namespace
