/*
 * Shows help text in a single window that is created on demand and then reused. show() deals with
 * a quit request first, so that one creates no window, and otherwise calls show_window() before it
 * touches browser_. The document is found by find_help_file(), read whole and handed to the
 * browser. A file that is missing or cannot be opened becomes a message in the window, while the
 * result is still TRUE.
 */
#include "platform/qt/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/qt/text_renderer.h"
#include "platform/win_system.h"

namespace platform::qt {

namespace {

const char using_help_text[] =
    "# Using Help\n\n"
    "This window shows the program's help document.\n\n"
    "- Scroll with the scroll bar, the mouse wheel or the Page Up and Page Down keys.\n"
    "- Click an underlined link to go to the topic it names.\n"
    "- Close the window when you are done; the program asks for it again when you press F1 or "
    "choose Contents from its Help menu.\n";

}  // namespace

HelpViewer::HelpViewer() = default;
HelpViewer::~HelpViewer() {
    // The window is a child of the owner it was created with and may already be gone with it; the
    // QPointer is then null and nothing is deleted twice.
    delete window_.data();
}

QWidget* HelpViewer::window() const {
    return window_;
}

// An absolute path is tried as given and nowhere else. For "docs/life.txt" the order is
// docs/life.txt in the working directory, life.txt beside the program, life.txt in the share
// directory, then life.txt in the working directory; the first regular file wins.
QString HelpViewer::find_help_file(const std::string& name) {
    if (name.empty())
        return {};
    const QString file = to_qt(name);
    const QFileInfo given(file);
    if (given.isAbsolute())
        return given.isFile() ? given.absoluteFilePath() : QString();
    const QString name_only = given.fileName();
    const QStringList places = {
        QDir::currentPath() + '/' + file,
        QCoreApplication::applicationDirPath() + '/' + name_only,
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/morvel/") + name_only,
        QDir::currentPath() + '/' + name_only,
    };
    for (const QString& place : places) {
        if (QFileInfo(place).isFile())
            return QFileInfo(place).absoluteFilePath();
    }
    return {};
}

void HelpViewer::show_window(QWidget* owner) {
    // browser_ is a plain pointer that dies with the window, so the two are created together and
    // browser_ may be used only after this check. The owner matters only at creation; later calls
    // with another owner keep the first.
    if (!window_) {
        window_ = new QWidget(owner, Qt::Window);
        // An open help window must not keep the application running once its other windows are
        // closed.
        window_->setAttribute(Qt::WA_QuitOnClose, false);
        window_->resize(560, 480);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new QTextBrowser(window_);
        browser_->setOpenExternalLinks(false);
        layout->addWidget(browser_);
    }
    window_->show();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        window_->raise();
}

BOOL HelpViewer::show(const HelpRequest& request, QWidget* owner) {
    if (request.command == HELP_QUIT) {
        if (window_)
            window_->hide();
        return TRUE;
    }
    show_window(owner);
    if (request.command == HELP_HELPONHELP) {
        window_->setWindowTitle(QStringLiteral("Using Help"));
        browser_->setMarkdown(QString::fromLatin1(using_help_text));
        return TRUE;
    }
    const QString path = find_help_file(request.file);
    window_->setWindowTitle(QStringLiteral("Help - ") + QFileInfo(to_qt(request.file)).fileName());
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        browser_->setPlainText(QStringLiteral("Cannot find the help file ") + to_qt(request.file) +
                               QStringLiteral("."));
        return TRUE;
    }
    const QString document = to_qt(file.readAll().toStdString());
    // Set before the text is loaded, so that relative images and links resolve against the
    // document's own directory.
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    // Trimmed for the test only: blank lines ahead of the first '<' do not turn HTML into
    // Markdown.
    if (document.trimmed().startsWith('<')) {
        browser_->setHtml(document);
    } else {
        browser_->setMarkdown(document);
    }
    browser_->moveCursor(QTextCursor::Start);
    return TRUE;
}

}  // namespace platform::qt
