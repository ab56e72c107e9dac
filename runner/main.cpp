// morvel-run: loads pattern files into the plane, runs generations and prints the counters,
// for scripts and measurements without a window.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/quoted_name.h"
#include "base/replace_file.h"
#include "engine/engine_ui.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "engine/step_workers.h"
#include "engine/view_state.h"
#include "patterns/life_rule.h"
#include "patterns/load_pattern.h"
#include "patterns/pattern_reader.h"
#include "patterns/pattern_writer.h"
#include "patterns/rle_writer.h"
#include "runner/runner_options.h"
#include "runner/runner_ui.h"

namespace morvel {
namespace {

// Used when a pattern cannot be loaded, a save fails or the run was stopped.
constexpr int exit_failure = 1;
// Used when the command line is not understood, before the plane is set up.
constexpr int exit_usage = 2;

void print_counters() {
    std::printf("%u %u %u\n", generation_count, box_count, cell_count);
}

// Loads the files in command-line order, all at the same offset, into the one plane. The first
// file that fails ends the loading, and run() then skips the generations and the saves.
bool load_files(const RunnerOptions& options) {
    for (const std::string& file : options.files) {
        // Given on the command line on purpose, a named pipe (or a shell's <(...)) is read too.
        PatternReadLimits limits;
        limits.top_level_pipe = PipeAccess::accepted;
        PatternLoad load;
        if (!load_pattern(file.c_str(), options.x_offset, options.y_offset, load, limits)) {
            std::fprintf(stderr, "morvel-run: %s\n", describe_read_error(load.error).c_str());
            return false;
        }
    }
    // This has to come after the loop, because an RLE file may bring its own rule and would
    // otherwise replace the one from --rule.
    if (options.rule_given) {
        apply_life_rule(LifeRule{options.birth_mask, options.survive_mask});
    }
    return true;
}

// The writer is passed in as a function, so both file formats share one error report.
bool save(const std::string& path, ReplaceResult (*write_file)(const char*)) {
    const ReplaceResult saved = write_file(path.c_str());
    if (!saved) {
        std::fprintf(stderr, "morvel-run: cannot save %s: %s\n", quoted_name(path).c_str(),
                     describe_replace_failure(saved).c_str());
    }
    return static_cast<bool>(saved);
}

// Runs the generations, printing the counters every `every` of them and after the last.
// Returns the seconds spent in the generation steps alone, each run's write-back of the records
// included.
double run_generations(const RunnerOptions& options, const RunnerUi& ui) {
    using Clock = std::chrono::steady_clock;
    Clock::duration stepping{};
    uint32_t done = 0;
    bool last_printed = false;
    while (done < options.generations && !ui.stop_requested) {
        uint32_t chunk = options.generations - done;
        if (options.every != 0 && options.every - done % options.every < chunk) {
            chunk = options.every - done % options.every;
        }
        // One run of steps to the next print, the records brought up to date at its end; a
        // step that fails to allocate a box ends it (and stops the runner).
        const Clock::time_point start = Clock::now();
        const uint32_t stepped = generation_steps(chunk);
        stepping += Clock::now() - start;
        done += stepped;
        last_printed = options.every != 0 && done % options.every == 0;
        if (last_printed) {
            print_counters();
        }
    }
    if (!last_printed) {
        print_counters();
    }
    return std::chrono::duration<double>(stepping).count();
}

int run(const RunnerOptions& options) {
    RunnerUi ui;
    set_engine_ui(&ui);
    plane_init();
    view_x = 2100000000;
    view_y = 2100000000;
    birth_mask = options.birth_mask;
    survive_mask = options.survive_mask;
    build_rule_tables();
    count_cells = options.count_cells ? 1 : 0;
    if (options.threads != 0) {
        set_step_threads(options.threads);
    }

    int status = 0;
    if (!load_files(options)) {
        status = exit_failure;
    } else {
        const double seconds = run_generations(options, ui);
        if (options.bench) {
            const uint32_t generations = generation_count;
            std::fprintf(stderr, "%u generations in %.6f s: %.1f generations per second\n",
                         generations, seconds, seconds > 0 ? generations / seconds : 0.0);
        }
        if (ui.stop_requested) {
            status = exit_failure;
        } else if (!options.save_path.empty() && !save(options.save_path, write_pattern_file)) {
            status = exit_failure;
        } else if (!options.save_rle_path.empty() && !save(options.save_rle_path, write_rle_file)) {
            status = exit_failure;
        }
    }
    std::fflush(stdout);
    // The process ends here: its memory goes back to the system at once when it exits, where
    // giving back the records, the index and the step's copy block by block first costs a system
    // call each. The step's threads are stopped, so that none runs on while the program ends.
    stop_step_workers();
    set_engine_ui(nullptr);
    return status;
}

}  // namespace
}  // namespace morvel

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    morvel::RunnerOptions options;
    std::string error;
    if (!morvel::parse_runner_options(arguments, options, error)) {
        std::fprintf(stderr, "morvel-run: %s\n%s", error.c_str(), morvel::runner_usage);
        return morvel::exit_usage;
    }
    // Looked at only after a successful parse, so a bad argument next to --help still gives the
    // error and status 2.
    if (options.help) {
        std::fputs(morvel::runner_usage, stdout);
        return 0;
    }
    return morvel::run(options);
}
