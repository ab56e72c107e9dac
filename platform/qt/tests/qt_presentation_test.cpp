// What a running program costs the Qt backend besides its own drawing: when its drawing is handed
// to Qt to be shown, and where the pointer position stamped on its messages comes from.

#include <QMouseEvent>
#include <QPaintEvent>
#include <QThread>

#include "qt_fixture.h"

namespace {

using qt_test::QtTest;

class PaintCount : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A pixel drawn just after the last show is shown before the program waits for a while, not left
// for the next show while it computes.
TEST_F(QtTest, DrawingIsShownBeforeTheProgramWaits) {
    const HWND window = create_window();
    wait_until_shown(window);
    PaintCount count;
    QWidget* client = backend.view(window)->content();
    client->installEventFilter(&count);
    const HDC dc = GetDC(window);
    // A poll long after the last show shows what is pending; the pixel is drawn just after it.
    QThread::msleep(40);
    backend.poll_input();
    count.paints = 0;
    SetPixel(dc, 5, 6, RGB(1, 2, 3));
    ReleaseDC(window, dc);
    backend.wait_for_input(backend.now() + 30);
    EXPECT_GE(count.paints, 1);
    client->removeEventFilter(&count);
}

// The position stamped on messages is the one of the last mouse event, in screen coordinates.
TEST_F(QtTest, TheKnownPointerPositionIsTheLastMouseEvents) {
    const HWND window = create_window();
    wait_until_shown(window);
    QWidget* client = backend.view(window)->content();
    for (const QPoint screen : {QPoint(612, 408), QPoint(3, 700)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(12, 8), QPointF(screen), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &move);
        EXPECT_EQ(backend.known_cursor_position().x, screen.x());
        EXPECT_EQ(backend.known_cursor_position().y, screen.y());
    }
}

}  // namespace
