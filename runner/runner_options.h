#pragma once
// The command line of morvel-run.

#include <cstdint>
#include <string>
#include <vector>

namespace morvel {

struct RunnerOptions {
    // B3/S23 unless --rule gives another; a rule given overrides the one a pattern file sets.
    uint16_t birth_mask = 1u << 3;
    uint16_t survive_mask = (1u << 2) | (1u << 3);
    bool rule_given = false;
    uint32_t generations = 0;
    uint32_t x_offset = 2100000000;
    uint32_t y_offset = 2100000000;
    bool count_cells = true;
    uint32_t every = 0;  // 0: no intermediate lines
    std::string save_path;
    std::string save_rle_path;
    bool bench = false;
    uint32_t threads = 0;  // 0: the step's default (default_step_threads)
    bool help = false;
    std::vector<std::string> files;
};

extern const char* const runner_usage;

// Fills `options` from the arguments after the program name. Returns false with `error` set
// when an argument is not understood.
bool parse_runner_options(const std::vector<std::string>& arguments, RunnerOptions& options,
                          std::string& error);

}  // namespace morvel
