// Buttons in dialogs on the Qt backend: automatic radio buttons and their groups, and a button
// held with the mouse.

#include <QPushButton>
#include <QTest>
#include <vector>

#include "qt_dialog_fixture.h"

namespace {

using namespace qt_dialog_test;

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

}  // namespace
