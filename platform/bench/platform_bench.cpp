// Costs of the calls the program makes most: the renderer's SetPixel and Rectangle, and the
// Benchmark dialog's two PeekMessage polls per generation. And what the settings' reads and
// writes at start and exit cost on a large profile file, call by call and in one batch.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/program.h"
#include "platform/windows_api.h"

namespace {

// Measures single calls made through the windows API against the headless backend, so no display
// takes part in the timings. Each benchmark builds its own BenchSession, which registers a window
// class on this plain procedure, creates windows and empties the message queue before the timed
// loop starts. The loops then change their coordinates from a running counter, or poll with
// filters that match nothing queued.
LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

struct BenchSession {
    BenchSession() : session(backend) {
        WNDCLASS window_class;
        window_class.lpfnWndProc = plain_procedure;
        window_class.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
        window_class.lpszClassName = "Bench";
        RegisterClass(&window_class);
        // Four windows exist during a run, but only the handle of the last one is kept, and the
        // benchmarks use that one.
        for (int i = 0; i < 4; ++i) {
            window = CreateWindow("Bench", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 660, 520,
                                  HWND(), HMENU(), session.instance(), nullptr);
        }
        // Handles the messages left by creating the windows here, so that their cost stays out of
        // the timed loops.
        platform::dispatch_pending_messages();
    }
    // Must stay declared before session: members are built in this order and destroyed in reverse,
    // and the session holds on to the backend.
    platform::HeadlessBackend backend;
    platform::Session session;
    HWND window;
};

void SetPixelOnAWindowDc(benchmark::State& state) {
    BenchSession bench;
    const HDC dc = GetDC(bench.window);
    int x = 0;
    for (auto _ : state) {
        // Walks an area of 512 by 256 pixels row by row: x = 513 gives column 1 of row 1.
        benchmark::DoNotOptimize(SetPixel(dc, x & 511, (x >> 9) & 255, RGB(255, 0, 0)));
        ++x;
    }
    ReleaseDC(bench.window, dc);
}
BENCHMARK(SetPixelOnAWindowDc);

void RectangleOfACellAtScale4(benchmark::State& state) {
    BenchSession bench;
    const HDC dc = GetDC(bench.window);
    const HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, brush);
    SelectObject(dc, GetStockObject(NULL_PEN));
    int cell = 0;
    for (auto _ : state) {
        // Cells of 8 by 8 pixels in a 64 by 64 grid: cell 65 gives x = 8 and y = 8.
        const int x = (cell & 63) * 8;
        const int y = ((cell >> 6) & 63) * 8;
        benchmark::DoNotOptimize(Rectangle(dc, x, y, x + 8, y + 8));
        ++cell;
    }
    ReleaseDC(bench.window, dc);
}
BENCHMARK(RectangleOfACellAtScale4);

void TwoFilteredPollsOnAnEmptyQueue(benchmark::State& state) {
    BenchSession bench;
    SetTimer(bench.window, 1, 100, nullptr);
    MSG msg;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            PeekMessage(&msg, bench.window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD));
        benchmark::DoNotOptimize(PeekMessage(&msg, bench.window, WM_LBUTTONDOWN, WM_LBUTTONDOWN,
                                             PM_REMOVE | PM_NOYIELD));
    }
}
BENCHMARK(TwoFilteredPollsOnAnEmptyQueue);

// A profile file grown by hand: a comment line of 1 MB and 500 numbered keys. Each iteration
// makes the calls of a start and an exit: 40 reads, then 20 changes and 20 deletions, each
// preceded by a read, as the settings make them; one by one (state.range(0) == 0), each call
// reads the whole file and each change writes it, or in one batch, which reads it once and
// writes it once.
void StartAndExitCallsOnALargeProfileFile(benchmark::State& state) {
    const bool batched = state.range(0) != 0;
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("platform_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    platform::set_profile_directory(directory);
    std::string content = ";" + std::string(1 << 20, 'x') + "\n[File]\n";
    for (int i = 1; i <= 500; ++i)
        content += "Comment" + std::to_string(i) + "=line " + std::to_string(i) + "\n";
    char value[256];
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(directory / "morvel.ini", std::ios::binary) << content;
        state.ResumeTiming();
        std::optional<platform::ProfileBatch> reading;
        if (batched)
            reading.emplace("morvel.ini");
        for (int i = 1; i <= 40; ++i) {
            const std::string key = "Comment" + std::to_string(i);
            GetPrivateProfileString("File", key.c_str(), "", value, sizeof value, "morvel.ini");
        }
        reading.reset();
        std::optional<platform::ProfileBatch> writing;
        if (batched)
            writing.emplace("morvel.ini");
        for (int i = 1; i <= 40; ++i) {
            const std::string key = "Comment" + std::to_string(i);
            GetPrivateProfileString("File", key.c_str(), "", value, sizeof value, "morvel.ini");
            WritePrivateProfileString("File", key.c_str(), i <= 20 ? "changed" : nullptr,
                                      "morvel.ini");
        }
    }
    platform::set_profile_directory({});
    std::filesystem::remove_all(directory);
}
BENCHMARK(StartAndExitCallsOnALargeProfileFile)
    ->ArgName("batched")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
