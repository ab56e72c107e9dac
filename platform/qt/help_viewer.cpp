#include "platform/qt/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/text_renderer.h"
#include "platform/qt/window_manager_hints.h"
#include "platform/win_system.h"

namespace platform::qt {

namespace {

const char using_help_text[] =
    "# Using Help\n\n"
    "This window shows the program's help document.\n\n"
    "- Scroll with the scroll bar, the mouse wheel or the Page Up and Page Down keys.\n"
    "- Click an underlined link to go to the topic it names, and Back to return to the page "
    "before.\n"
    "- Close the window when you are done; the program asks for it again when you press F1 or "
    "choose Contents from its Help menu.\n";

// Room for a window manager's title bar and borders around the viewer. A window manager may put
// its frame, not the viewer, where the viewer asks to be, and so push the viewer down by its
// title bar: there is room for that below too.
constexpr QMargins window_manager_frame(8, 32, 8, 40);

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

// The viewer opens over its owner, wholly on the owner's screen with the window manager's frame
// around it, and no larger than that.
void HelpViewer::place(QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry().marginsRemoved(window_manager_frame);
    QRect area(QPoint(0, 0), QSize(560, 480).boundedTo(room.size()));
    area.moveCenter(owner ? owner->window()->frameGeometry().center() : room.center());
    area.moveLeft(std::clamp(area.left(), room.left(), room.right() + 1 - area.width()));
    area.moveTop(std::clamp(area.top(), room.top(), room.bottom() + 1 - area.height()));
    window_->setGeometry(area);
}

void HelpViewer::show_window(QWidget* owner) {
    if (!window_) {
        // A dialog to Qt, so that it is transient for its owner, and a normal window to the
        // window manager, with the buttons of one.
        window_ = new QWidget(owner, owner ? Qt::Dialog : Qt::Window);
        window_->setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(4, 4, 4, 4);
        back_ = new QPushButton(QStringLiteral("&Back"), window_);
        back_->setEnabled(false);
        buttons->addWidget(back_);
        buttons->addStretch();
        layout->addLayout(buttons);
        browser_ = new QTextBrowser(window_);
        browser_->setOpenExternalLinks(false);
        layout->addWidget(browser_);
        QObject::connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        QObject::connect(browser_, &QTextBrowser::backwardAvailable, back_,
                         &QPushButton::setEnabled);
        const FrameButtons frame{
            .sizable = true, .close = true, .minimize = true, .maximize = true};
        tell_window_manager(*window_, FrameKind::normal, &frame);
        place(owner);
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
    // Shown from its file, so that its links keep a history that Back goes through.
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    browser_->setSource(QUrl::fromLocalFile(path), document.trimmed().startsWith('<')
                                                       ? QTextDocument::HtmlResource
                                                       : QTextDocument::MarkdownResource);
    browser_->moveCursor(QTextCursor::Start);
    return TRUE;
}

}  // namespace platform::qt
