// Reading the same number of live cells laid out as a row, a column, a diagonal and a square, from
// RLE text in memory onto an empty plane, then one generation step. Every lookup by origin that
// reading and the step make must cost the same whatever the shape, so the four should take about
// the same time per cell (the row, the column and the diagonal make eight times the boxes of the
// square, each created once). Counters: nanoseconds per cell of the reading, the milliseconds of
// the first step, and the boxes after it.
//
//   morvel_pattern_shape_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/bench_plane.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/rule_tables.h"
#include "patterns/load_pattern.h"

namespace morvel {
namespace {

constexpr uint32_t centre = 2100000000;
constexpr uint32_t side = 2048;
constexpr uint32_t cells = side * side;  // 4 194 304

enum Shape : int64_t { row, column, diagonal, square };

std::string rle_of(Shape shape) {
    std::string text;
    switch (shape) {
        case row:
            text = "x = " + std::to_string(cells) + ", y = 1\n" + std::to_string(cells) + "o!\n";
            break;
        case column:
            text = "x = 1, y = " + std::to_string(cells) + "\n";
            for (uint32_t y = 0; y < cells; ++y) {
                text += y + 1 < cells ? "o$" : "o!\n";
            }
            break;
        case diagonal:
            text = "x = " + std::to_string(cells) + ", y = " + std::to_string(cells) + "\no";
            for (uint32_t y = 1; y < cells; ++y) {
                text += "$" + std::to_string(y) + "bo";
            }
            text += "!\n";
            break;
        case square:
            text = "x = " + std::to_string(side) + ", y = " + std::to_string(side) + "\n";
            for (uint32_t y = 0; y < side; ++y) {
                text += std::to_string(side) + (y + 1 < side ? "o$" : "o!\n");
            }
            break;
    }
    return text;
}

void BM_ReadShape(benchmark::State& state) {
    BenchPlane plane;
    const std::string text = rle_of(static_cast<Shape>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double reading = 0;
    double first_step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_plane();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        PatternLoad load;
        if (!load_pattern_text(text, "shape.rle", centre, centre, load)) {
            state.SkipWithError("the pattern was refused");
            break;
        }
        const Clock::time_point read = Clock::now();
        generation_step();
        const Clock::time_point stepped = Clock::now();
        reading += std::chrono::duration<double>(read - start).count();
        first_step += std::chrono::duration<double>(stepped - read).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["read_ns/cell"] = 1e9 * reading / iterations / cells;
    state.counters["first_step_ms"] = 1000 * first_step / iterations;
    state.counters["boxes"] = static_cast<double>(box_count);
}
BENCHMARK(BM_ReadShape)
    ->ArgName("row0_column1_diagonal2_square3")
    ->DenseRange(row, square)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace morvel

BENCHMARK_MAIN();
