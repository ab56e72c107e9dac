#include "platform/qt/top_level_frame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include "platform/qt/qt_backend.h"

namespace platform::qt {

namespace {
// Long enough for a window manager that maximizes to have resized the window.
constexpr int window_manager_grace_ms = 300;
}  // namespace

TopLevelFrame::TopLevelFrame(QtBackend& backend, HWND window, QWidget* owner)
    : QWidget(owner, Qt::Window), backend_(backend), window_(window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
}

// The window stays until the program destroys it: closing is the program's decision.
void TopLevelFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    backend_.report_close_request(window_);
}

void TopLevelFrame::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    backend_.geometry_changed(window_);
}

void TopLevelFrame::show_maximized() {
    if (maximized() && isVisible())
        return;
    showMaximized();
}

void TopLevelFrame::fill_screen_unless_maximized() {
    if (!isMaximized() || !screen())
        return;
    const QRect free_area = screen()->availableGeometry();
    // The window manager's frame, if any, stays inside the free area.
    const QRect frame = frameGeometry();
    if (frame.width() >= free_area.width() && frame.height() >= free_area.height())
        return;
    const QRect inner = geometry();
    filled_screen_ = true;
    setGeometry(free_area.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                   inner.right() - frame.right(), inner.bottom() - frame.bottom()));
    backend_.geometry_changed(window_);
}

void TopLevelFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    backend_.geometry_changed(window_);
}

void TopLevelFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        filled_screen_ = false;
        if (isMaximized()) {
            QTimer::singleShot(window_manager_grace_ms, this,
                               [this] { fill_screen_unless_maximized(); });
        }
        backend_.geometry_changed(window_);
    }
}

// Keys that reach the frame (the focus is on no surface of ours, or on the menu bar's parent)
// still go to the program.
bool TopLevelFrame::event(QEvent* event) {
    // The window manager activated a disabled window (its modal dialog is open): the window
    // that has the core's activation comes back to the front.
    if (event->type() == QEvent::WindowActivate)
        backend_.window_activated(window_);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        backend_.report_key(*static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

}  // namespace platform::qt
