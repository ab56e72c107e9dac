// Reading a random soup from RLE text in memory onto an empty plane, as Open and morvel-run do:
// the check (the text read once to be measured) and the placing (read again, its cells put in
// boxes) timed apart. The soup is square, 35 % live, written as RLE files usually are, in lines of
// at most 70 characters. Counters: the milliseconds of each phase and the check's speed through
// the text.
//
//   morvel_pattern_load_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/bench_plane.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "patterns/load_pattern.h"

namespace morvel {
namespace {

constexpr uint32_t centre = 2100000000;

std::string soup_rle(uint32_t side) {
    std::string text =
        "x = " + std::to_string(side) + ", y = " + std::to_string(side) + ", rule = B3/S23\n";
    std::string line;
    const auto item = [&](uint32_t count, char tag) {
        const std::string piece = (count > 1 ? std::to_string(count) : std::string()) + tag;
        if (line.size() + piece.size() > 70) {
            text += line + "\n";
            line.clear();
        }
        line += piece;
    };
    uint32_t seed = 20270104;
    for (uint32_t y = 0; y < side; ++y) {
        uint32_t dead = 0;
        uint32_t live = 0;
        for (uint32_t x = 0; x < side; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const bool alive = (seed >> 8) % 100 < 35;
            if (alive && dead != 0) {
                item(dead, 'b');
                dead = 0;
            } else if (!alive && live != 0) {
                item(live, 'o');
                live = 0;
            }
            (alive ? live : dead) += 1;
        }
        if (live != 0) {
            item(live, 'o');
        }
        item(1, y + 1 < side ? '$' : '!');
    }
    return text + line + "\n";
}

void BM_LoadSoup(benchmark::State& state) {
    BenchPlane plane;
    const std::string text = soup_rle(static_cast<uint32_t>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double checking = 0;
    double placing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_plane();
        std::string copy = text;
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        CheckedPattern pattern;
        PatternReadError error;
        if (!check_pattern_text(std::move(copy), "soup.rle", pattern, error)) {
            state.SkipWithError("the soup was refused");
            break;
        }
        const Clock::time_point checked = Clock::now();
        if (!place_pattern(std::move(pattern), centre, centre, error)) {
            state.SkipWithError("the soup could not be placed");
            break;
        }
        const Clock::time_point placed = Clock::now();
        checking += std::chrono::duration<double>(checked - start).count();
        placing += std::chrono::duration<double>(placed - checked).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["check_ms"] = 1000 * checking / iterations;
    state.counters["place_ms"] = 1000 * placing / iterations;
    state.counters["check_MB/s"] = static_cast<double>(text.size()) * iterations / checking / 1e6;
    state.counters["cells"] = static_cast<double>(cell_count);
}
BENCHMARK(BM_LoadSoup)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morvel

BENCHMARK_MAIN();
