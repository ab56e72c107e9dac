#include "platform/qt/surface_widget.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/core/core.h"
#include "platform/qt/qt_backend.h"
#include "platform/win_keys.h"

namespace platform::qt {

WPARAM key_state_of(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM state = 0;
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        state |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    return state;
}

namespace {

// Qt converts an image whose format is not the window's across its global thread pool once it
// holds more than 65536 pixels, and waits for every part. A pool thread that could not be started
// (under a tight address-space limit) never does its part, and the paint then waits for ever.
// Bands of at most half that many pixels are converted on the painting thread alone.
constexpr int band_pixels = 32768;

// Draws the part `shown` of the surface at the same place, in bands of whole rows.
void draw_in_bands(QPainter& painter, const Surface& surface, const QRect& shown) {
    const int rows_per_band = std::max(1, band_pixels / shown.width());
    const qsizetype stride = qsizetype{surface.width()} * 4;
    for (int top = shown.top(); top <= shown.bottom(); top += rows_per_band) {
        const int rows = std::min(rows_per_band, shown.bottom() + 1 - top);
        // COLORREF pixels are R, G, B, X bytes in memory: an RGBX8888 image over the same
        // buffer, with the surface's rows as its lines.
        const uchar* first = reinterpret_cast<const uchar*>(surface.data()) + top * stride +
                             qsizetype{shown.left()} * 4;
        const QImage band(first, shown.width(), rows, stride, QImage::Format_RGBX8888);
        painter.drawImage(QPoint(shown.left(), top), band);
    }
}

}  // namespace

SurfaceWidget::SurfaceWidget(QtBackend& backend, HWND window, QWidget* parent)
    : QWidget(parent), backend_(backend), window_(window) {
    // Every pixel comes from the surface: no background to erase first, nothing to flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const Surface* surface = backend_.core().surface(window_);
    const WindowState* state = backend_.core().window(window_);
    const COLORREF fill = state ? state->background : RGB(255, 255, 255);
    const QColor fill_color(GetRValue(fill), GetGValue(fill), GetBValue(fill));
    if (!surface || surface->width() == 0 || surface->height() == 0) {
        painter.fillRect(event->rect(), fill_color);
        return;
    }
    const QRect surface_rect(0, 0, surface->width(), surface->height());
    for (const QRect& rect : event->region()) {
        const QRect shown = rect.intersected(surface_rect);
        if (!shown.isEmpty())
            draw_in_bands(painter, *surface, shown);
        // While Qt has already resized the widget and the core has not caught up yet.
        if (shown != rect) {
            for (const QRect& rest : QRegion(rect).subtracted(QRegion(shown))) {
                painter.fillRect(rest, fill_color);
            }
        }
    }
}

void SurfaceWidget::report_button(QMouseEvent* event, bool down) {
    MouseAction action;
    if (event->button() == Qt::LeftButton) {
        action = down ? MouseAction::left_down : MouseAction::left_up;
    } else if (event->button() == Qt::RightButton) {
        action = down ? MouseAction::right_down : MouseAction::right_up;
    } else if (event->button() == Qt::MiddleButton) {
        action = down ? MouseAction::middle_down : MouseAction::middle_up;
    } else {
        return;
    }
    const POINT point{event->position().toPoint().x(), event->position().toPoint().y()};
    // The state after the change, as the original model reports it.
    const WPARAM keys = key_state_of(event->buttons(), event->modifiers());
    backend_.report_mouse(window_, action, point, keys);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    report_button(event, true);
}

// The second press of a double click is a press like the first; the core decides whether it is
// a double click by the window class, the time and the distance.
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    report_button(event, true);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    report_button(event, false);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    const POINT point{event->position().toPoint().x(), event->position().toPoint().y()};
    backend_.report_mouse(window_, MouseAction::move, point,
                          key_state_of(event->buttons(), event->modifiers()));
}

// Qt gives the distance in eighths of a degree, 120 a notch, as the original model does.
void SurfaceWidget::wheelEvent(QWheelEvent* event) {
    const int distance = event->angleDelta().y();
    if (distance != 0) {
        const QPoint at = event->position().toPoint();
        backend_.report_wheel(window_, POINT{at.x(), at.y()}, distance);
    }
    event->accept();
}

bool SurfaceWidget::event(QEvent* event) {
    // Before QWidget::event, so that Tab reaches the program instead of moving Qt's focus.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        backend_.report_key(*static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys with no Alt go to the program first; Alt combinations may open the menu bar.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::AltModifier)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

}  // namespace platform::qt
