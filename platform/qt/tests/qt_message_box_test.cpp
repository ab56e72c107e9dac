// Message boxes on the Qt backend, answered the way a user would.

#include <QMessageBox>
#include <QPushButton>

#include "qt_dialog_fixture.h"

namespace {

using namespace qt_dialog_test;

// Answers the box from steps that run inside MessageBox, the first reading it and the second
// pressing No, while a timer on the owner shows that messages still flow.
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
    // Drops the ticks that pump already dispatched, so a WM_TIMER found later arrived during the
    // call.
    record.messages.clear();
    start_steps();
    EXPECT_EQ(MessageBox(owner, "Replace it?\r\nSure?", "Morvel", MB_YESNO | MB_ICONEXCLAMATION),
              IDNO);
    EXPECT_EQ(title, "Morvel");
    EXPECT_EQ(text, "Replace it?\nSure?");
    EXPECT_FALSE(received(owner, {WM_TIMER}).empty());
    KillTimer(owner, 1);
}

}  // namespace
