#pragma once
// The mouse pointer's screen position as Qt's mouse events last reported it, for stamping
// messages. Asking the display (QCursor::pos) waits for the X server's reply; done for every
// message, as a running program posts thousands a second, the waits took half of its time.

#include <QObject>
#include <QPoint>

namespace platform::qt {

class CursorTracker : public QObject {
  public:
    // Watches every event of the application; starts from the position the display gives.
    explicit CursorTracker(QObject* application);

    QPoint position() const { return position_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPoint position_;
};

}  // namespace platform::qt
