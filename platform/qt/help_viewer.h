#pragma once
// WinHelp: a window that shows the program's own help document.
//
// The help file is looked up as given, then beside the program and in the working directory. A
// document that starts with '<' is shown as HTML, anything else as Markdown. HELP_INDEX (and
// HELP_CONTEXT) show the document from its start, HELP_HELPONHELP a page on using the viewer,
// HELP_QUIT closes the window. The viewer is not modal; it runs in the program's event loop.
// It opens over its owner and on the screen, and its Back button goes back along the links
// followed.

#include <QPointer>
#include <QString>

#include "platform/core/backend.h"

class QPushButton;
class QTextBrowser;
class QWidget;

namespace platform::qt {

class HelpViewer {
  public:
    HelpViewer();
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    BOOL show(const HelpRequest& request, QWidget* owner);
    QWidget* window() const;
    // The file that a request names, or an empty string when there is none.
    static QString find_help_file(const std::string& name);

  private:
    void show_window(QWidget* owner);
    void place(QWidget* owner);

    QPointer<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
};

}  // namespace platform::qt
