// What the Benchmark dialog's loop adds to the generation step it times: the two non-yielding
// polls after each generation (a key for the dialog, a click on Exit), on the headless and the
// Qt (offscreen) window systems, beside the step alone on a soup that keeps changing.
//
//   morvel_benchmark_loop_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <memory>
#include <random>

#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/qt/qt_backend.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

constexpr std::uint32_t origin = 2100000000;
// Every run of a stepping benchmark computes the same generations of the same soup, so that the
// step alone and the step with the polls compare like with like.
constexpr benchmark::IterationCount steps_per_run = 2000;

LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A window standing for the dialog and a child standing for its Exit button, as the loop
// polls them.
struct PolledWindows {
    explicit PolledWindows(platform::Backend& backend)
        : session(std::make_unique<platform::Session>(backend)) {
        WNDCLASS window_class;
        window_class.lpfnWndProc = plain_procedure;
        window_class.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
        window_class.lpszClassName = "Bench";
        RegisterClass(&window_class);
        dialog = CreateWindow("Bench", "Benchmark", WS_POPUP | WS_VISIBLE, 0, 0, 360, 120, HWND(),
                              HMENU(), session->instance(), nullptr);
        exit_button = CreateWindow("Bench", "Exit", WS_CHILD | WS_VISIBLE, 200, 70, 50, 24,
                                   dialog, HMENU(), session->instance(), nullptr);
        platform::dispatch_pending_messages();
    }
    ~PolledWindows() {
        DestroyWindow(dialog);
        session.reset();
        platform::reset_platform_globals();
    }
    // True when either poll found what ends the loop.
    bool poll() {
        MSG message;
        return PeekMessage(&message, dialog, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD) ||
               PeekMessage(&message, exit_button, WM_LBUTTONDOWN, WM_LBUTTONDOWN,
                           PM_REMOVE | PM_NOYIELD);
    }

    std::unique_ptr<platform::Session> session;
    HWND dialog;
    HWND exit_button;
};

// A 256 x 256 soup at 35 %, the same every time, run past its first burst.
void place_soup() {
    plane_init();
    build_rule_tables();
    std::mt19937 generator(1);
    std::bernoulli_distribution live(0.35);
    for (std::uint32_t y = 0; y < 256; ++y) {
        for (std::uint32_t x = 0; x < 256; ++x) {
            if (live(generator)) {
                set_cell(origin + x, origin + y);
            }
        }
    }
    for (int i = 0; i < 20; ++i) {
        generation_step();
    }
}

void BM_GenerationStepOfASoup(benchmark::State& state) {
    place_soup();
    for (auto _ : state) {
        generation_step();
    }
    plane_shutdown();
}
BENCHMARK(BM_GenerationStepOfASoup)->Iterations(steps_per_run);

template <typename Backend>
void BM_TwoPolls(benchmark::State& state) {
    Backend backend;
    PolledWindows windows(backend);
    for (auto _ : state) {
        if (windows.poll()) {
            state.SkipWithError("a poll found input that nobody gave");
            break;
        }
    }
}
BENCHMARK(BM_TwoPolls<platform::HeadlessBackend>)->Name("BM_TwoPolls/headless");
BENCHMARK(BM_TwoPolls<platform::qt::QtBackend>)->Name("BM_TwoPolls/qt");

// The loop as the dialog runs it, step and polls.
template <typename Backend>
void BM_GenerationStepAndTwoPolls(benchmark::State& state) {
    Backend backend;
    PolledWindows windows(backend);
    place_soup();
    for (auto _ : state) {
        generation_step();
        benchmark::DoNotOptimize(windows.poll());
    }
    plane_shutdown();
}
BENCHMARK(BM_GenerationStepAndTwoPolls<platform::HeadlessBackend>)
    ->Name("BM_GenerationStepAndTwoPolls/headless")
    ->Iterations(steps_per_run);
BENCHMARK(BM_GenerationStepAndTwoPolls<platform::qt::QtBackend>)
    ->Name("BM_GenerationStepAndTwoPolls/qt")
    ->Iterations(steps_per_run);

}  // namespace
}  // namespace morvel

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
