#pragma once
// The Qt window around a top-level core window: it turns the close box into a close request and
// tells the backend when the user moved, sized, maximized or restored it.

#include <QWidget>

#include "platform/win_types.h"

namespace platform::qt {

class QtBackend;

class TopLevelFrame : public QWidget {
  public:
    TopLevelFrame(QtBackend& backend, HWND window, QWidget* owner);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QtBackend& backend_;
    HWND window_;
};

}  // namespace platform::qt
