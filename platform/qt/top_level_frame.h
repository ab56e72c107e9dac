#pragma once
// The Qt window around a top-level core window: it turns the close box into a close request and
// tells the backend when the user moved, sized, maximized or restored it.
//
// Maximizing is the window manager's job. Where none does it (no window manager, or one such as
// twm that ignores the request), the frame fills the screen's free area itself once the window
// manager has let a moment pass without doing so, and still counts as maximized.

#include <QWidget>

#include "platform/win_types.h"

namespace platform::qt {

class QtBackend;

class TopLevelFrame : public QWidget {
  public:
    TopLevelFrame(QtBackend& backend, HWND window, QWidget* owner);

    // Maximized by the window manager, or by the frame itself in its place.
    bool maximized() const { return isMaximized() || filled_screen_; }
    void show_maximized();
    // Back to the window state that Qt shows, before the program restores or minimizes it.
    void forget_filled_screen() { filled_screen_ = false; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void fill_screen_unless_maximized();

    QtBackend& backend_;
    HWND window_;
    bool filled_screen_ = false;
};

}  // namespace platform::qt
