/*
 * Moves the program's global settings and run variables away from their start values, resets them
 * in one call and checks that nothing keeps its old value. The numbers are compared through a
 * table, the texts one by one.
 */
#include "app/app_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/tests/start_values.h"

namespace morvel {
namespace {

using testing::expect_start_values;
using testing::StartValue;

// Each row pairs a name and the expected number with a getter that widens its global to 64 bits,
// so fields of different widths share one table. Texts do not fit that form and are checked in the
// test itself.
const StartValue start_values[] = {
    {"tick_delay", 10, [] { return std::int64_t{tick_delay}; }},
    {"retune_countdown", 0, [] { return std::int64_t{retune_countdown}; }},
    {"main_window_rect.left", -32768, [] { return std::int64_t{main_window_rect.left}; }},
    {"main_window_rect.top", 0, [] { return std::int64_t{main_window_rect.top}; }},
    {"main_window_rect.right", 0, [] { return std::int64_t{main_window_rect.right}; }},
    {"main_window_rect.bottom", 0, [] { return std::int64_t{main_window_rect.bottom}; }},
    {"main_window_maximized", 0, [] { return std::int64_t{main_window_maximized}; }},
    {"key_handled", 0, [] { return std::int64_t{key_handled}; }},
    {"clear_on_load", 0, [] { return std::int64_t{clear_on_load}; }},
    {"benchmark_gens", 100, [] { return std::int64_t{benchmark_gens}; }},
};

TEST(AppStateTest, ResetPutsEveryGlobalBackToItsStartValue) {
    // Each value set here differs from its start value; otherwise a global that the reset skips
    // would still pass.
    tick_delay = 500;
    retune_countdown = 7;
    main_window_rect = {10, 20, 300, 400};
    main_window_maximized = 1;
    key_handled = 1;
    std::strcpy(pattern_dir, "/home/someone/patterns/");
    std::strcpy(last_save_file, "/home/someone/patterns/glider.lif");
    clear_on_load = 1;
    start_pattern_file = "glider.rle";
    benchmark_gens = 5000;

    reset_app_globals();

    expect_start_values(start_values);
    EXPECT_STREQ(pattern_dir, "");
    EXPECT_STREQ(last_save_file, "");
    EXPECT_EQ(start_pattern_file, "");
}

}  // namespace
}  // namespace morvel
