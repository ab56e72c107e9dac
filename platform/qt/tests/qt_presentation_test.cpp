// What a running program costs the Qt backend besides its own drawing: when its drawing is handed
// to Qt to be shown, that showing it needs no other thread, and where the pointer position
// stamped on its messages comes from.

#include <sys/wait.h>
#include <unistd.h>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/qt/start_up_watch.h"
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

// A run whose ticks come every 11 ms draws a generation each tick, more often than drawing is
// shown. What is shown must not lock onto every other generation (a blinker would look still):
// drawing left pending while the program waits for its next tick is shown once its interval is
// over.
TEST_F(QtTest, ARunFasterThanTheScreenShowsGenerationsOfBothPhases) {
    const HWND window = create_window();
    wait_until_shown(window);
    struct PhaseAtPaint : QObject {
        int tick = 0;
        bool painted[2] = {false, false};
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted[tick % 2] = true;
            return false;
        }
    } phases;
    QWidget* client = backend.view(window)->content();
    client->installEventFilter(&phases);
    DWORD next_tick = backend.now();
    for (phases.tick = 0; phases.tick < 40; ++phases.tick) {
        const HDC dc = GetDC(window);
        SetPixel(dc, 5, 6, phases.tick % 2 ? RGB(1, 2, 3) : RGB(4, 5, 6));
        ReleaseDC(window, dc);
        next_tick += 11;
        backend.wait_for_input(next_tick);
    }
    client->removeEventFilter(&phases);
    EXPECT_TRUE(phases.painted[0]);
    EXPECT_TRUE(phases.painted[1]);
}

// Qt may spread the conversion of a large image over its global thread pool and wait for it;
// where a pool thread cannot be started (under a tight address-space limit) that wait never ends.
// Here every thread of the pool is kept busy until a watchdog lets them go: painting a whole
// large surface must be done long before that.
TEST_F(QtTest, ShowingAWholeLargeSurfaceNeedsNoOtherThread) {
    const HWND window = create_window(WS_POPUP | WS_VISIBLE, HMENU(), {0, 0, 1000, 700});
    wait_until_shown(window);
    const HDC dc = GetDC(window);
    for (int y = 0; y < 700; y += 7) {
        for (int x = 0; x < 1000; x += 5)
            SetPixel(dc, x, y, RGB(x, y, x ^ y));
    }
    ReleaseDC(window, dc);
    QWidget* client = backend.view(window)->content();

    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore busy;
    QSemaphore release;
    for (int i = 0; i < threads; ++i) {
        pool->start([&] {
            busy.release();
            release.acquire();
        });
    }
    busy.acquire(threads);
    std::atomic<bool> painted{false};
    std::atomic<bool> let_go_first{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!painted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        let_go_first = !painted;
        release.release(threads);
    });
    const QImage shown = client->grab().toImage();
    painted = true;
    watchdog.join();
    pool->waitForDone();
    EXPECT_FALSE(let_go_first) << "the paint waited for the thread pool";
    ASSERT_GE(shown.width(), 1000);
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(995, 693), QColor(995 & 255, 693 & 255, (995 ^ 693) & 255));
}

// Qt's warning that it could not start a thread, in a child: while the presentation starts it
// ends the program with that warning as its message; once it runs it ends nothing. Returns the
// child's exit status (or -1) and what it wrote to standard error.
std::pair<int, std::string> thread_failure_in_child(bool presentation_running) {
    int errors[2];
    if (pipe(errors) != 0)
        return {-1, ""};
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        dup2(errors[1], 2);
        const platform::qt::StartUpWatch watch("/usr/local/bin/morvel");
        if (presentation_running)
            platform::qt::StartUpWatch::presentation_running();
        qWarning("QThread::start: Thread creation error (Resource temporarily unavailable)");
        _exit(0);
    }
    close(errors[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(errors[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return {-1, text};
    return {WEXITSTATUS(status), text};
}

TEST(StartUpWatch, AThreadThatCannotStartEndsTheStartWithAMessageButNotTheRun) {
    const auto [status, errors] = thread_failure_in_child(false);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors,
              "morvel: the window system cannot start: QThread::start: Thread creation error "
              "(Resource temporarily unavailable)\n");
    const auto [running_status, running_errors] = thread_failure_in_child(true);
    EXPECT_EQ(running_status, 0);
    EXPECT_NE(running_errors.find("Thread creation error"), std::string::npos)
        << "Qt's own report goes on as before";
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
