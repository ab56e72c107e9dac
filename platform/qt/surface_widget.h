#pragma once
// A widget that shows one window's client surface and reports the mouse over it.
//
// It paints only the rectangles Qt asks for, straight from the core's surface, so a covered and
// uncovered window keeps its picture and nothing flickers. Mouse buttons and moves become
// report_mouse calls in the widget's own coordinates; Qt keeps sending moves to the widget that
// got the press while a button is held, so a drag that leaves the window still arrives, with
// coordinates outside the client area. Keys are passed on to the backend's key handling.

#include <QWidget>

#include "platform/win_types.h"

namespace platform::qt {

class QtBackend;

class SurfaceWidget : public QWidget {
  public:
    SurfaceWidget(QtBackend& backend, HWND window, QWidget* parent);

    HWND window() const { return window_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void report_button(QMouseEvent* event, bool down);

    QtBackend& backend_;
    HWND window_;
};

// The MK_* key state of a Qt mouse or key event.
WPARAM key_state_of(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

}  // namespace platform::qt
