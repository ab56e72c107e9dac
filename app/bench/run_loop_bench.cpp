// The run loop against the generation step alone: the real program, its message loop and its
// self-tuning timer, on the headless window system with the real clock. A 1024 x 1024 soup at
// 35 % fills a 1024 x 1024 client area at scale 1 with no frame delay; the loop runs the same
// generations Running (changed cells drawn) and Hidden (nothing drawn) as generation_step alone
// computes them. And Stopped the program uses no CPU: no tick in 5 s, Boxes View shown.
//
// The timer is re-tuned from the tick's duration in whole milliseconds, so a generation that
// takes less than a millisecond gives a period of 0 or 1 ms; a period of 0 fires again as soon as
// the queue holds nothing else. The first tick re-tunes too, and the soup's first generation
// takes longer than the others: the next 21 ticks run at the period it gives. The "settled"
// figures leave those out: they compare the generations after the second re-tune.
//
//   morvel_run_loop_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/program_resources.h"
#include "app/retune_period.h"
#include "app/win_main.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/program.h"
#include "platform/win_profile.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

constexpr int soup_size = 1024;
constexpr double soup_density = 0.35;
constexpr std::uint32_t generations = 1000;
// The view's origin when the soup is placed, in both measurements: the soup's cells then fall on
// the same boxes of the plane, so that the steps do the same work.
constexpr std::uint32_t soup_origin = 2100000000;

// A screen large enough for a 1024 x 1024 client area with its frame, caption and menu.
class LargeScreenBackend : public platform::HeadlessBackend {
  public:
    LargeScreenBackend() : HeadlessBackend(Clock::real) {}
    platform::SystemMetrics system_metrics() const override {
        platform::SystemMetrics metrics;
        metrics.screen_width = 1600;
        metrics.screen_height = 1200;
        return metrics;
    }
};

// An empty settings folder for one run of the program, removed after it. Every run starts from
// the default settings, whatever an earlier run or a user of this machine left in theirs (a
// Boxes View shown, colour advance, raised cells), and none writes to theirs.
class FreshSettings {
  public:
    FreshSettings()
        : folder_(std::filesystem::temp_directory_path() /
                  ("morvel-bench-settings-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        platform::set_profile_directory(folder_);
    }
    ~FreshSettings() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FreshSettings(const FreshSettings&) = delete;
    FreshSettings& operator=(const FreshSettings&) = delete;

  private:
    std::filesystem::path folder_;
};

double now_seconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The soup in the view's top-left 1024 x 1024 cells, the same every time.
void place_soup() {
    std::mt19937 generator(1);
    std::bernoulli_distribution live(soup_density);
    for (std::uint32_t y = 0; y < soup_size; ++y) {
        for (std::uint32_t x = 0; x < soup_size; ++x) {
            if (live(generator)) {
                set_cell(view_x + x, view_y + y);
            }
        }
    }
}

// The generation after which the timer has been re-tuned twice: on the first tick and on the
// 21st after it.
constexpr std::uint32_t settled_generation = 2 + retune_interval;

// Seconds for the generations counted, all of them and those after settled_generation.
struct Seconds {
    double all = 0;
    double settled = 0;
};

// The seconds for `generations` steps of the soup after its first, with nothing around them.
Seconds step_alone_seconds() {
    plane_init();
    build_rule_tables();
    view_x = view_y = soup_origin;
    place_soup();
    generation_step();
    const double start = now_seconds();
    double settled_start = start;
    for (std::uint32_t i = 0; i < generations; ++i) {
        generation_step();
        if (generation_count == settled_generation) {
            settled_start = now_seconds();
        }
    }
    const double end = now_seconds();
    plane_shutdown();
    return Seconds{end - start, end - settled_start};
}

enum class RunMode { running, hidden };

std::int16_t scale_during_run = 0;

// The seconds the program's loop takes for the same generations, from the first tick on.
Seconds run_loop_seconds(RunMode mode) {
    run_state = 0;
    scale_shift = 1;
    const FreshSettings settings;
    LargeScreenBackend backend;
    backend.then([](platform::HeadlessBackend& b) { b.resize_client(main_hwnd, 1024, 1024); });
    // The settings put the view at their own scale; scale 1 is chosen as a user does, before
    // the soup is placed in the view it gives.
    backend.then([](platform::HeadlessBackend& b) { b.type_char('1'); });
    backend.then([](platform::HeadlessBackend& b) {
        b.type_char('f');  // no frame delay
        // The resize kept the view's centre, which moved its origin off the boxes' grid.
        view_x = view_y = soup_origin;
        place_soup();
        mark_all_changed(1);
    });
    backend.then([](platform::HeadlessBackend& b) { b.type_char('g'); });
    if (mode == RunMode::hidden) {
        backend.then([](platform::HeadlessBackend& b) { b.type_char('h'); });
    }
    std::optional<double> first_tick;
    std::optional<double> settled_tick;
    Seconds seconds;
    bool quitting = false;
    // The loop polls for input before each message: that is where the generations are counted.
    backend.set_poll_hook([&](platform::HeadlessBackend& b) {
        if (!first_tick && generation_count >= 1) {
            first_tick = now_seconds();
            scale_during_run = scale_shift;
        }
        if (!settled_tick && generation_count >= settled_generation) {
            settled_tick = now_seconds();
        }
        if (!quitting && generation_count >= 1 + generations) {
            const double end = now_seconds();
            seconds = Seconds{end - *first_tick, end - *settled_tick};
            quitting = true;
            b.type_char('Q');
        }
    });
    platform::run_program(WinMain, program_resources, backend);
    return seconds;
}

void report_rate(benchmark::State& state, const Seconds& loop, const Seconds& alone) {
    state.counters["loop_gens/s"] = generations / loop.all;
    state.counters["step_alone_gens/s"] = generations / alone.all;
    state.counters["loop/step_alone"] = alone.all / loop.all;
    state.counters["settled_loop/step_alone"] = alone.settled / loop.settled;
}

void BM_RunLoop(benchmark::State& state, RunMode mode) {
    for (auto _ : state) {
        const Seconds alone = step_alone_seconds();
        const Seconds loop = run_loop_seconds(mode);
        if (scale_during_run != 1) {
            state.SkipWithError("the run was not at scale 1");
            return;
        }
        state.SetIterationTime(loop.all);
        report_rate(state, loop, alone);
    }
}
BENCHMARK_CAPTURE(BM_RunLoop, Hidden, RunMode::hidden)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_RunLoop, Running, RunMode::running)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// Stopped with the Boxes View shown, for 5 s of the real clock.
void BM_Idle(benchmark::State& state) {
    for (auto _ : state) {
        run_state = 0;
        const FreshSettings settings;
        LargeScreenBackend backend;
        std::uint32_t generation_before = 0;
        double cpu_before = 0;
        backend.then([&](platform::HeadlessBackend& b) {
            b.type_char('!');
            b.choose_menu_item(main_hwnd, command::view_boxes);
        });
        backend.then([&](platform::HeadlessBackend&) {
            generation_before = generation_count;
            cpu_before = cpu_seconds();
        });
        backend.then_wait(5000);
        double cpu_used = 0;
        std::uint32_t ticks = 0;
        backend.then([&](platform::HeadlessBackend& b) {
            cpu_used = cpu_seconds() - cpu_before;
            ticks = generation_count - generation_before;
            b.type_char('Q');
        });
        platform::run_program(WinMain, program_resources, backend);
        state.counters["ticks_in_5s"] = ticks;
        state.counters["cpu_ms_in_5s"] = cpu_used * 1000;
        show_boxes_view = 0;
    }
}
BENCHMARK(BM_Idle)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace morvel

BENCHMARK_MAIN();
