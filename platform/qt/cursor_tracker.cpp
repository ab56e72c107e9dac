#include "platform/qt/cursor_tracker.h"

#include <QCursor>
#include <QEvent>
#include <QSinglePointEvent>

namespace platform::qt {

CursorTracker::CursorTracker(QObject* application) : position_(QCursor::pos()) {
    application->installEventFilter(this);
}

bool CursorTracker::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Enter:
        case QEvent::HoverMove:
        case QEvent::Wheel:
            // Not every event of these types carries a position (an Enter may be a plain event).
            if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event))
                position_ = pointer->globalPosition().toPoint();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace platform::qt
