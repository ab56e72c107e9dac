// One frame of the run: paint_changed into a 1920x1080 window surface over a 35 % soup that
// fills the view, at scale 1 and at scale 3, after 10 generations (a fifth of the cells change
// each frame) and after 1000 (the soup has mostly settled); and the soup of scale 1 drawn at the
// scales below 1x1 (1:2 to 1:16, scales 0 to -3), whose frames should cost no more than 1x1's. For
// comparison, the walks of the box list and of the records alone, and the generation step on the
// same plane. Counters: the boxes, rows and cells that a frame draws, and the time per changed
// cell.
//
//   morvel_cell_renderer_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <random>

#include "display/cell_renderer.h"
#include "display/display_state.h"
#include "display/raised_cell_bitmaps.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "engine/view_state.h"
#include "framework/framework_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/program.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

constexpr int surface_width = 1920;
constexpr int surface_height = 1080;
constexpr std::uint32_t origin = 2100000000;

LRESULT plain_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A session with one borderless window of the full size, the view on it at the scale, and the
// plane after `generations` steps of a 35 % soup that fills the view.
class Frame {
  public:
    Frame(std::int16_t scale, int generations) {
        static const ResourceTable resources{{}, {}, raised_cell_bitmaps, {}};
        session_.emplace(backend_, resources);
        instance_handle = session_->instance();
        WNDCLASS window_class{};
        window_class.lpfnWndProc = plain_window_proc;
        window_class.hInstance = instance_handle;
        window_class.lpszClassName = "Canvas";
        RegisterClass(&window_class);
        window_ = CreateWindow("Canvas", "", WS_POPUP | WS_VISIBLE, 0, 0, surface_width,
                               surface_height, HWND{}, HMENU{}, instance_handle, nullptr);
        scale_shift = scale;
        client_width = surface_width;
        client_height = surface_height;
        view_x = origin;
        view_y = origin;
        plane_init();
        build_rule_tables();
        count_cells = 1;
        std::mt19937 generator(1);
        std::bernoulli_distribution live(0.35);
        // Below 1x1 the soup of 1x1, so that those frames draw the same plane as 1x1 does.
        const int soup_scale = scale < 1 ? 1 : scale;
        const int columns = surface_width >> (soup_scale - 1);
        const int rows = surface_height >> (soup_scale - 1);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                if (live(generator)) {
                    set_cell(origin + static_cast<std::uint32_t>(x),
                             origin + static_cast<std::uint32_t>(y));
                }
            }
        }
        for (int step = 0; step < generations; ++step) {
            generation_step();
        }
        dc_ = GetDC(window_);
    }
    ~Frame() {
        ReleaseDC(window_, dc_);
        plane_shutdown();
        session_.reset();
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    HDC dc() const { return dc_; }
    bool ready() const { return window_ && dc_; }

  private:
    platform::HeadlessBackend backend_;
    std::optional<platform::Session> session_;
    HWND window_;
    HDC dc_;
};

// What a frame draws: the visible boxes with a change, their rows with a change and the cells.
struct Changes {
    std::uint64_t boxes = 0;
    std::uint64_t rows = 0;
    std::uint64_t cells = 0;
};

Changes changes_to_draw() {
    Changes changes;
    for (const Box* box = box_list; box != nullptr; box = box->list_next) {
        if (!box_visible(box)) {
            continue;
        }
        const std::uint64_t changed = (std::uint64_t{box->cells[0] ^ box->old_cells[0]}) |
                                      (std::uint64_t{box->cells[1] ^ box->old_cells[1]} << 32);
        changes.boxes += changed != 0;
        for (int row = 0; row < 8; ++row) {
            changes.rows += ((changed >> (8 * row)) & 0xFF) != 0;
        }
        changes.cells += static_cast<std::uint64_t>(std::popcount(changed));
    }
    return changes;
}

// Arguments: scale, generations before the frame.
void BM_PaintChanged(benchmark::State& state) {
    Frame frame(static_cast<std::int16_t>(state.range(0)), static_cast<int>(state.range(1)));
    if (!frame.ready()) {
        state.SkipWithError("no window surface");
        return;
    }
    const Changes changes = changes_to_draw();
    for (auto _ : state) {
        paint_changed(frame.dc());
    }
    state.counters["changed_boxes"] = static_cast<double>(changes.boxes);
    state.counters["changed_rows"] = static_cast<double>(changes.rows);
    state.counters["changed_cells"] = static_cast<double>(changes.cells);
    state.counters["boxes"] = static_cast<double>(box_count);
    state.counters["s/changed_cell"] = benchmark::Counter(
        static_cast<double>(changes.cells) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PaintChanged)
    ->ArgNames({"scale", "gens"})
    ->Args({1, 10})
    ->Args({1, 1000})
    ->Args({3, 10})
    ->Args({3, 1000})
    ->Args({0, 10})
    ->Args({0, 1000})
    ->Args({-1, 10})
    ->Args({-1, 1000})
    ->Args({-2, 10})
    ->Args({-2, 1000})
    ->Args({-3, 10})
    ->Args({-3, 1000})
    ->Unit(benchmark::kMillisecond);

// The floor under every frame: the walk of box_list that reads each box's cells, and nothing
// drawn.
void BM_BoxListWalk(benchmark::State& state) {
    Frame frame(static_cast<std::int16_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::uint32_t changed = 0;
        for (const Box* box = box_list; box != nullptr; box = box->list_next) {
            changed |= (box->cells[0] ^ box->old_cells[0]) | (box->cells[1] ^ box->old_cells[1]);
        }
        benchmark::DoNotOptimize(changed);
    }
    state.counters["boxes"] = static_cast<double>(box_count);
}
BENCHMARK(BM_BoxListWalk)
    ->ArgNames({"scale", "gens"})
    ->Args({1, 10})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond);

// The walk the renderer makes instead: every box in use in memory order, which for a plane made
// row by row is close to row by row.
void BM_RecordOrderWalk(benchmark::State& state) {
    Frame frame(static_cast<std::int16_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::uint32_t changed = 0;
        for (const Box* box : boxes_in_memory_order()) {
            if (box != nullptr) {
                changed |=
                    (box->cells[0] ^ box->old_cells[0]) | (box->cells[1] ^ box->old_cells[1]);
            }
        }
        benchmark::DoNotOptimize(changed);
    }
    state.counters["boxes"] = static_cast<double>(box_count);
}
BENCHMARK(BM_RecordOrderWalk)
    ->ArgNames({"scale", "gens"})
    ->Args({1, 10})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond);

// The generation that a frame follows, on the same plane: each iteration is one step.
void BM_GenerationStep(benchmark::State& state) {
    Frame frame(static_cast<std::int16_t>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        generation_step();
    }
    state.counters["boxes"] = static_cast<double>(box_count);
}
BENCHMARK(BM_GenerationStep)
    ->ArgNames({"scale", "gens"})
    ->Args({1, 10})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvel

BENCHMARK_MAIN();
