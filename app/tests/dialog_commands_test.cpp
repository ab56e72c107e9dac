// The menu commands and keys that open the dialogs and the help, in the whole program: which
// dialog opens, whether the run goes on behind it, and what reaches the help viewer.

#include <ostream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/benchmark_dialog.h"
#include "app/command_ids.h"
#include "app/options_dialog.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/life_plane.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

constexpr std::uint32_t origin = 2100000000;

// Gives an empty string when the call writes nothing, because the buffer starts zeroed; a caption
// beyond 63 characters is cut.
std::string caption_of(HWND window) {
    char text[64] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

// `name` becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores.
struct OpeningCase {
    const char* name;
    Event event;
    const char* caption;
    bool run_goes_on;
};

const OpeningCase openings[] = {
    {"KeyO", on_keys("O"), "Morvel Options", true},
    {"KeyR", on_keys("R"), "Morvel Options", true},
    {"MenuOptions", on_menu(command::options), "Morvel Options", true},
    {"KeyB", on_keys("B"), "Benchmark", false},
    {"MenuBenchmark", on_menu(command::benchmark), "Benchmark", false},
    {"MenuAbout", on_menu(command::about), "Morvel 1.0", true},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the bytes of the struct.
void PrintTo(const OpeningCase& row, std::ostream* out) {
    *out << row.name;
}

class DialogOpening : public ProgramTest, public ::testing::WithParamInterface<OpeningCase> {};

// Starts the run with `g`, opens the dialog and compares the generation count over 500 ms with the
// dialog still up. Options and About must let the count grow; Benchmark must have stopped the run
// by the time it is open, so both readings are equal.
TEST_P(DialogOpening, OpensItsDialogWithTheRunGoingOnOrStopped) {
    const OpeningCase& c = GetParam();
    std::string caption;
    std::uint32_t generation_at_open = 0;
    std::uint32_t generation_later = 0;
    std::uint16_t state_in_dialog = 99;
    EXPECT_EQ(run({
                  keys("!"),
                  keys("g"),
                  wait(100),
                  step_for(c.event),
                  [&](platform::HeadlessBackend& b) {
                      caption = caption_of(b.dialog());
                      state_in_dialog = run_state;
                      generation_at_open = generation_count;
                  },
                  wait(500),
                  [&](platform::HeadlessBackend& b) {
                      // Read before Escape, so the generations compared are those made behind the
                      // open dialog and none from after it closed.
                      generation_later = generation_count;
                      b.press_escape();
                  },
              }),
              0);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(state_in_dialog, c.run_goes_on ? run_running : run_stopped);
    if (c.run_goes_on) {
        EXPECT_GT(generation_later, generation_at_open);
    } else {
        EXPECT_EQ(generation_later, generation_at_open);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DialogOpening, ::testing::ValuesIn(openings),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

using DialogCommandTest = ProgramTest;

// Upper and lower case are different commands here: `O` opens the options and `o` makes one
// generation.
TEST_F(DialogCommandTest, ARuleTypedInOptionsRulesTheNextSingleStep) {
    // Seeds: nothing survives and two neighbours give birth. A domino gives the two dominoes
    // above and below it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> after;
    EXPECT_EQ(run({
                  at_idle([] {
                      set_cell(origin + 10, origin + 10);
                      set_cell(origin + 11, origin + 10);
                  }),
                  keys("O"),
                  [](platform::HeadlessBackend& b) {
                      b.set_control_text(b.dialog(), options_control::survive, "");
                      b.set_control_text(b.dialog(), options_control::birth, "2");
                      b.click_control(b.dialog(), IDOK);
                  },
                  keys("o"),
                  at_idle([&] {
                      // (10,9) touches both domino cells and is born; (9,9) touches only (10,10)
                      // and is not. The window reaches one cell beyond the places where a birth is
                      // possible, x 9 to 12 and y 9 to 11, so stray cells beside the pattern would
                      // show. Rows are the outer loop, which fixes the order that `seeds_result`
                      // must have.
                      for (std::uint32_t y = origin + 8; y < origin + 13; ++y) {
                          for (std::uint32_t x = origin + 8; x < origin + 14; ++x) {
                              if (test_cell(x, y)) {
                                  after.emplace_back(x - origin, y - origin);
                              }
                          }
                      }
                  }),
              }),
              0);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> seeds_result = {
        {10, 9}, {11, 9}, {10, 11}, {11, 11}};
    EXPECT_EQ(after, seeds_result);
}

// Breaks off a benchmark with a key and then checks that single step and go still answer: `o` must
// add exactly one generation to the stopped count, and `g` must add more.
TEST_F(DialogCommandTest, AfterAnInterruptedBenchmarkGoAndSingleWorkAtOnce) {
    bool armed = false;
    std::uint32_t generation_at_go = 0;
    std::uint32_t generation_after = 0;
    // Scripted steps wait for an idle program, which a running benchmark is not, so the key comes
    // from the poll hook. It waits for five generations to be sure that the run is under way, and
    // clears `armed` so that the key is typed once.
    backend.set_poll_hook([&](platform::HeadlessBackend& b) {
        if (armed && run_state == run_running && generation_count - generation_at_go >= 5) {
            armed = false;
            b.type_char('x');
        }
    });
    EXPECT_EQ(run({
                  keys("!"),
                  keys("B"),
                  [&](platform::HeadlessBackend& b) {
                      b.set_control_text(b.dialog(), benchmark_control::generations, "1000000");
                      generation_at_go = generation_count;
                      armed = true;
                      b.click_control(b.dialog(), benchmark_control::go);
                  },
                  at_idle([&] {
                      EXPECT_FALSE(armed) << "the key arrived during the run";
                      EXPECT_EQ(run_state, run_stopped);
                      generation_after = generation_count;
                  }),
                  keys("o"),
                  at_idle([&] { EXPECT_EQ(generation_count, generation_after + 1); }),
                  keys("g"),
                  wait(200),
                  at_idle([&] {
                      EXPECT_EQ(run_state, run_running);
                      EXPECT_GT(generation_count, generation_after + 1);
                  }),
                  keys("g"),
              }),
              0);
    EXPECT_LT(generation_after - generation_at_go, 1000000u);
    // An early end does not cut down the stored count; it stays as typed.
    EXPECT_EQ(benchmark_gens, 1000000);
    EXPECT_TRUE(backend.message_boxes().empty()) << "no report after an early end";
}

// One HELP_QUIT is expected at the end, however many times help was opened, and only if the viewer
// started: `Both` ends in one, `NeverOpened` and `NoViewer` have none.
struct HelpCase {
    const char* name;
    std::vector<WORD> commands;
    BOOL viewer_starts;
    std::vector<UINT> requests;
};

const HelpCase help_cases[] = {
    {"Contents", {3}, TRUE, {HELP_INDEX, HELP_QUIT}},
    {"UsingHelp", {7}, TRUE, {HELP_HELPONHELP, HELP_QUIT}},
    {"Both", {3, 7}, TRUE, {HELP_INDEX, HELP_HELPONHELP, HELP_QUIT}},
    {"NeverOpened", {}, TRUE, {}},
    {"NoViewer", {3}, FALSE, {HELP_INDEX}},
};

void PrintTo(const HelpCase& row, std::ostream* out) {
    *out << row.name;
}

class HelpRequests : public ProgramTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpRequests, ReachTheViewerAndTheEndClosesWhatWasOpened) {
    const HelpCase& c = GetParam();
    // Set before the run, as it decides whether the help calls succeed, and so whether the program
    // has a viewer to close at its end.
    backend.set_help_result(c.viewer_starts);
    std::vector<Step> steps;
    for (const WORD command : c.commands) {
        steps.push_back(menu(command));
    }
    EXPECT_EQ(run(std::move(steps)), 0);
    std::vector<UINT> requests;
    for (const platform::HelpRequest& request : backend.help_requests()) {
        EXPECT_EQ(request.file, "morvel.hlp");
        requests.push_back(request.command);
    }
    EXPECT_EQ(requests, c.requests);
}

INSTANTIATE_TEST_SUITE_P(Table, HelpRequests, ::testing::ValuesIn(help_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace morvel::testing_support
