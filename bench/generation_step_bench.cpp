// The generation step on three planes: a dense random soup, the acorn methuselah until it
// settles, and a wide field of still lifes and blinkers; and the first step after a soup is
// placed cell by cell, which takes in the edits and links every box the placement created.
// Counters: generations per second, box-steps per second (a box-step is one box on the list
// after a step) and seconds per box-step, and the engine's peak memory and the process's peak
// resident set; for the first step, the milliseconds of the placing and of the step.
//
//   morvel_generation_step_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "bench/bench_plane.h"
#include "engine/box.h"
#include "engine/box_records.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"

namespace morvel {
namespace {

constexpr uint32_t centre = 2100000000;

double mebibytes(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

double peak_resident_mebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return mebibytes(static_cast<double>(usage.ru_maxrss) * 1024.0);
}

// Runs `generations` steps, timed; returns the box-steps.
uint64_t run_generations(int generations) {
    uint64_t box_steps = 0;
    for (int i = 0; i < generations; ++i) {
        generation_step();
        box_steps += box_count;
    }
    return box_steps;
}

void report(benchmark::State& state, uint64_t generations, uint64_t box_steps,
            uint32_t peak_records) {
    using benchmark::Counter;
    state.counters["generations/s"] = Counter(static_cast<double>(generations), Counter::kIsRate);
    state.counters["box_steps/s"] = Counter(static_cast<double>(box_steps), Counter::kIsRate);
    state.counters["s/box_step"] =
        Counter(static_cast<double>(box_steps), Counter::kIsRate | Counter::kInvert);
    state.counters["boxes"] = static_cast<double>(box_count);
    state.counters["cells"] = static_cast<double>(cell_count);
    state.counters["engine_MiB"] =
        mebibytes(static_cast<double>(peak_records) * sizeof(Box) + box_hash_size * sizeof(Box*) +
                  rule_table_size + bit_count_table_size);
    state.counters["peak_rss_MiB"] = peak_resident_mebibytes();
}

void random_soup(uint32_t size, double density, uint32_t seed) {
    std::mt19937 generator(seed);
    std::bernoulli_distribution live(density);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            if (live(generator)) {
                set_cell(centre + x, centre + y);
            }
        }
    }
}

void BM_RandomSoup(benchmark::State& state) {
    BenchPlane plane;
    constexpr int generations = 1000;
    uint64_t total_generations = 0;
    uint64_t total_box_steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_plane();
        random_soup(static_cast<uint32_t>(state.range(0)), 0.35, 1);
        state.ResumeTiming();
        total_box_steps += run_generations(generations);
        total_generations += generations;
    }
    report(state, total_generations, total_box_steps, box_records_allocated());
}
// 1024 is the measure; 256 shows the cost per box when the whole plane stays in cache.
BENCHMARK(BM_RandomSoup)
    ->Arg(1024)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A 1024 x 1024 soup at 35 % placed by set_cell on an empty plane (about 16 400 boxes, none
// linked), then one step; the set_cell calls and the step are timed each on their own (the
// soup's cells are drawn once, before). The iteration time is the two together.
void BM_FirstStepAfterPlacing(benchmark::State& state) {
    BenchPlane plane;
    std::vector<std::pair<uint32_t, uint32_t>> soup;
    std::mt19937 generator(1);
    std::bernoulli_distribution live(0.35);
    for (uint32_t y = 0; y < 1024; ++y) {
        for (uint32_t x = 0; x < 1024; ++x) {
            if (live(generator)) {
                soup.emplace_back(centre + x, centre + y);
            }
        }
    }
    using Clock = std::chrono::steady_clock;
    double placing = 0;
    double first_step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_plane();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        for (auto [x, y] : soup) {
            set_cell(x, y);
        }
        const Clock::time_point placed = Clock::now();
        generation_step();
        const Clock::time_point stepped = Clock::now();
        placing += std::chrono::duration<double>(placed - start).count();
        first_step += std::chrono::duration<double>(stepped - placed).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["placing_ms"] = 1000 * placing / iterations;
    state.counters["first_step_ms"] = 1000 * first_step / iterations;
    state.counters["boxes"] = static_cast<double>(box_count);
}
BENCHMARK(BM_FirstStepAfterPlacing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Acorn(benchmark::State& state) {
    BenchPlane plane;
    constexpr int generations = 5206;
    const std::pair<uint32_t, uint32_t> acorn[] = {{1, 0}, {3, 1}, {0, 2}, {1, 2},
                                                   {4, 2}, {5, 2}, {6, 2}};
    uint64_t total_generations = 0;
    uint64_t total_box_steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_plane();
        for (auto [x, y] : acorn) {
            set_cell(centre + x, centre + y);
        }
        state.ResumeTiming();
        total_box_steps += run_generations(generations);
        total_generations += generations;
        // The acorn settles at generation 5206 with 633 cells (13 gliders included).
        if (cell_count != 633) {
            state.SkipWithError("acorn did not end with 633 cells");
            break;
        }
    }
    report(state, total_generations, total_box_steps, box_records_allocated());
}
BENCHMARK(BM_Acorn)->Unit(benchmark::kMillisecond)->UseRealTime();

// Blocks and blinkers alternating on a 10-cell grid, so that many straddle box edges.
void still_life_field(uint32_t objects_across) {
    for (uint32_t j = 0; j < objects_across; ++j) {
        for (uint32_t i = 0; i < objects_across; ++i) {
            const uint32_t x = centre + 10 * i;
            const uint32_t y = centre + 10 * j;
            if ((i + j) % 2 == 0) {
                set_cell(x, y);
                set_cell(x + 1, y);
                set_cell(x, y + 1);
                set_cell(x + 1, y + 1);
            } else {
                set_cell(x, y);
                set_cell(x + 1, y);
                set_cell(x + 2, y);
            }
        }
    }
}

void BM_StillLifesAndBlinkers(benchmark::State& state) {
    BenchPlane plane;
    constexpr int generations = 100;
    still_life_field(300);
    run_generations(30);  // past the first releases of edge boxes
    uint64_t total_generations = 0;
    uint64_t total_box_steps = 0;
    for (auto _ : state) {
        total_box_steps += run_generations(generations);
        total_generations += generations;
    }
    report(state, total_generations, total_box_steps, box_records_allocated());
}
BENCHMARK(BM_StillLifesAndBlinkers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morvel

BENCHMARK_MAIN();
