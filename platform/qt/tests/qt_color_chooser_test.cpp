// The colour chooser on the Qt backend and the program's sixteen custom colours.

#include <QColorDialog>

#include "qt_dialog_fixture.h"

namespace {

using namespace qt_dialog_test;

TEST_F(QtDialogTest, ColorChooserTakesAndGivesBackTheCustomColors) {
    const HWND owner = create_window();
    pump();
    COLORREF custom[16];
    // Entry i has red i * 10, so entry 3 offers red 30 and entry 6 must still hold red 60 at the
    // end.
    for (int i = 0; i < 16; ++i)
        custom[i] = RGB(i * 10, 0, 0);
    QColor offered_custom;
    QColor offered_current;
    // Queued first, because ChooseColor returns only when the chooser closes.
    then([&] {
        auto* chooser = shown_widget<QColorDialog>();
        ASSERT_NE(chooser, nullptr);
        offered_custom = QColorDialog::customColor(3);
        offered_current = chooser->currentColor();
        // Changes one entry in Qt's own table, so custom[5] going from red 50 to (9, 8, 7) shows
        // that the table is copied back.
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
    // The accepted run left RGB(1, 2, 3) here; a fresh value shows that a cancelled chooser leaves
    // the request unchanged.
    request.rgbResult = RGB(40, 50, 60);
    EXPECT_FALSE(ChooseColor(&request));
    EXPECT_EQ(request.rgbResult, RGB(40, 50, 60));
}

}  // namespace
