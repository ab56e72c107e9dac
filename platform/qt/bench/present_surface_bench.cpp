// What it costs to show a changed 1920x1080 surface: the program has drawn into a window's whole
// client surface and the backend repaints it (update, paint event, copy into the backing store,
// flush to the platform).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include "platform/program.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/window_view.h"
#include "platform/windows_api.h"

namespace {

LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

void present_changed_surface(benchmark::State& state, int width, int height) {
    platform::qt::QtBackend backend;
    platform::Session session(backend);
    WNDCLASS window_class;
    window_class.lpfnWndProc = plain_procedure;
    window_class.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    window_class.lpszClassName = "Bench";
    RegisterClass(&window_class);
    const HWND window = CreateWindow("Bench", "bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                     HWND(), HMENU(), session.instance(), nullptr);
    QWidget* client = backend.view(window)->content();
    client->repaint();
    platform::Surface& surface = const_cast<platform::Surface&>(*session.core().surface(window));
    const RECT whole{0, 0, surface.width(), surface.height()};
    COLORREF color = 0;
    for (auto _ : state) {
        state.PauseTiming();
        surface.fill(whole, color += 0x010203);  // the program's drawing, not measured
        state.ResumeTiming();
        backend.surface_changed(window, whole);
        client->repaint();  // paints now: the paint event, the copy and the flush
    }
    state.counters["pixels"] = static_cast<double>(surface.width()) * surface.height();
    DestroyWindow(window);
}

void BM_PresentWholeSurface1920x1080(benchmark::State& state) {
    present_changed_surface(state, 1920, 1080);
}
BENCHMARK(BM_PresentWholeSurface1920x1080)->Unit(benchmark::kMillisecond);

void BM_PresentWholeSurface640x480(benchmark::State& state) {
    present_changed_surface(state, 640, 480);
}
BENCHMARK(BM_PresentWholeSurface640x480)->Unit(benchmark::kMillisecond);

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
