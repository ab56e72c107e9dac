// What it costs to show a changed surface: the program has drawn into a window's client surface
// and the backend repaints the changed rectangle (update, paint event, copy into the backing
// store, flush to the platform): the whole of a 1920x1080 or 640x480 surface, or 64x64 pixels
// of a 1920x1080 one. And what a line of text costs to draw.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "platform/program.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/window_view.h"
#include "platform/windows_api.h"

namespace {

LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Counts the paint events of the client widget, so that a run that painted nothing shows.
class PaintCounter : public QObject {
  public:
    long paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A visible top-level window of the given size with a white background.
HWND create_white_window(platform::Session& session, int width, int height) {
    WNDCLASS window_class;
    window_class.lpfnWndProc = plain_procedure;
    window_class.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    window_class.lpszClassName = "Bench";
    RegisterClass(&window_class);
    return CreateWindow("Bench", "bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(),
                        HMENU(), session.instance(), nullptr);
}

// The window's client surface is width x height; each iteration shows a changed rectangle of
// changed_width x changed_height at its top left.
void present_changed_surface(benchmark::State& state, int width, int height, int changed_width,
                             int changed_height) {
    platform::qt::QtBackend backend;
    platform::Session session(backend);
    const HWND window = create_white_window(session, width, height);
    QWidget* client = backend.view(window)->content();
    // On a real display the window manager maps and exposes the window in its own time, and
    // an unexposed window is not painted.
    QElapsedTimer waited;
    waited.start();
    while (!(client->window()->windowHandle() && client->window()->windowHandle()->isExposed()) &&
           waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    platform::Surface& surface = const_cast<platform::Surface&>(*session.core().surface(window));
    const RECT changed{0, 0, changed_width, changed_height};
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x)
            surface.set_pixel(x, y, RGB(x, y, x ^ y));  // the program's drawing
    }
    PaintCounter counter;
    client->installEventFilter(&counter);
    for (auto _ : state) {
        backend.surface_changed(window, changed);  // update() of the changed rectangle
        QCoreApplication::processEvents();         // the paint event, the copy and the flush
    }
    client->removeEventFilter(&counter);
    if (counter.paints < static_cast<long>(state.iterations()))
        state.SkipWithError("the surface was not painted at every iteration");
    state.counters["pixels"] = static_cast<double>(changed_width) * changed_height;
    DestroyWindow(window);
}

void BM_PresentWholeSurface1920x1080(benchmark::State& state) {
    present_changed_surface(state, 1920, 1080, 1920, 1080);
}
BENCHMARK(BM_PresentWholeSurface1920x1080)->Unit(benchmark::kMillisecond);

void BM_PresentWholeSurface640x480(benchmark::State& state) {
    present_changed_surface(state, 640, 480, 640, 480);
}
BENCHMARK(BM_PresentWholeSurface640x480)->Unit(benchmark::kMillisecond);

// A tick that changed a few cells: only their rectangle is repainted.
void BM_PresentSmallChangeIn1920x1080(benchmark::State& state) {
    present_changed_surface(state, 1920, 1080, 64, 64);
}
BENCHMARK(BM_PresentSmallChangeIn1920x1080)->Unit(benchmark::kMillisecond);

// A line of text drawn into a window's surface with TextOut, as a status line is drawn at every
// generation of a run: the glyphs are rendered, nothing is presented. The line is the same at
// every iteration, or its counts change as in a run.
enum class StatusLine { unchanged, counting };

void text_out_of_a_status_line(benchmark::State& state, StatusLine line_kind) {
    platform::qt::QtBackend backend;
    platform::Session session(backend);
    const HWND window = create_white_window(session, 400, 24);
    const HDC dc = GetDC(window);
    char line[64] = "Generations:   1234, Boxes:  16384";
    unsigned long generation = 1234;
    for (auto _ : state) {
        if (line_kind == StatusLine::counting) {
            ++generation;
            std::snprintf(line, sizeof line, "Generations: %6lu, Boxes: %6lu", generation,
                          16384 + generation % 977);
        }
        TextOut(dc, 0, 0, line, static_cast<int>(std::strlen(line)));
    }
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

void BM_TextOutOfAStatusLine(benchmark::State& state) {
    text_out_of_a_status_line(state, StatusLine::unchanged);
}
BENCHMARK(BM_TextOutOfAStatusLine)->Unit(benchmark::kMicrosecond);

void BM_TextOutOfACountingStatusLine(benchmark::State& state) {
    text_out_of_a_status_line(state, StatusLine::counting);
}
BENCHMARK(BM_TextOutOfACountingStatusLine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
