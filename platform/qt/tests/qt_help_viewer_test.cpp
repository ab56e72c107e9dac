// The help viewer on the Qt backend: the program's document shown, help on help, and quit.

#include <QTemporaryDir>
#include <QTextBrowser>
#include <fstream>

#include "qt_dialog_fixture.h"

namespace {

using namespace qt_dialog_test;

// Takes one viewer through three WinHelp calls and reads its widget between them; nothing here
// blocks, so no scripted steps are needed.
TEST_F(QtDialogTest, HelpViewerShowsTheProgramsDocumentAndQuits) {
    const HWND owner = create_window();
    pump();
    QTemporaryDir directory;
    const std::string file = directory.path().toStdString() + "/morvel.hlp";
    std::ofstream(file) << "# Morvel Help\n\nPress g to start the run.\n";
    EXPECT_TRUE(WinHelp(owner, file.c_str(), HELP_INDEX, 0));
    auto* browser = QApplication::activeWindow() ? nullptr : static_cast<QTextBrowser*>(nullptr);
    // WinHelp gives back no widget, so the viewer is found as the visible top-level window that
    // holds a text browser.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = widget->findChild<QTextBrowser*>(); found && widget->isVisible())
            browser = found;
    }
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("Press g to start the run."));
    EXPECT_TRUE(WinHelp(owner, file.c_str(), HELP_HELPONHELP, 0));
    // The same browser is read again, so the new text must replace the document in the open
    // viewer.
    EXPECT_TRUE(browser->toPlainText().contains("Using Help"));
    EXPECT_TRUE(WinHelp(owner, file.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(browser->window()->isVisible());
}

}  // namespace
