// Go, Stop, Hide, Single and refresh through the menu and the keys, the run tick's timer
// schedule and the menu marks that follow the run state.

#include <ostream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/retune_period.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"
#include "program_fixture.h"

namespace morvel::testing_support {
namespace {

UINT menu_state(WORD id) {
    return GetMenuState(GetMenu(main_hwnd), id, MF_BYCOMMAND);
}
bool grayed(WORD id) {
    return (menu_state(id) & MF_GRAYED) != 0;
}
bool checked(WORD id) {
    return (menu_state(id) & MF_CHECKED) != 0;
}

// The marks that update_menu_state gives for the globals as they are.
void expect_menu_marks_follow_globals() {
    const bool stopped = run_state == 0;
    EXPECT_EQ(grayed(command::go), !stopped);
    EXPECT_EQ(grayed(command::single), !stopped);
    EXPECT_EQ(grayed(command::stop), stopped);
    EXPECT_EQ(grayed(command::hide), stopped);
    EXPECT_EQ(checked(command::hide), run_state == 1);
    for (int scale = 1; scale <= 5; ++scale) {
        EXPECT_EQ(checked(command::for_scale(scale)), scale == scale_shift) << "scale " << scale;
    }
    EXPECT_EQ(checked(command::view_boxes), show_boxes_view != 0);
    EXPECT_EQ(checked(command::view_cellcount), count_cells != 0);
}

enum class From { stopped, running, hidden, hidden_with_request };

std::vector<Step> reach(From state) {
    switch (state) {
        case From::stopped:
            return {};
        case From::running:
            return {menu(command::go)};
        case From::hidden:
            return {menu(command::go), menu(command::hide)};
        case From::hidden_with_request:
            // As key r leaves it before the paint that uses the request up.
            return {menu(command::go), menu(command::hide), at_idle([] { run_state |= 4; })};
    }
    return {};
}

struct Transition {
    const char* name;
    From from;
    Event event;
    std::uint16_t to;
    std::uint32_t generations;  // computed by the event itself
};

const Transition transitions[] = {
    {"GoStarts", From::stopped, on_menu(command::go), 2, 0},
    {"GoWhileRunningDoesNothing", From::running, on_menu(command::go), 2, 0},
    {"GoWhileHiddenDoesNothing", From::hidden, on_menu(command::go), 1, 0},
    {"HideHides", From::running, on_menu(command::hide), 1, 0},
    {"HideWhileHiddenShows", From::hidden, on_menu(command::hide), 2, 0},
    // The Hide item is grayed while stopped; its key only re-tunes.
    {"KeyHWhileStoppedDoesNothing", From::stopped, on_keys("h"), 0, 0},
    {"HideWithRequestPendingDoesNothing", From::hidden_with_request, on_menu(command::hide), 5, 0},
    {"StopStopsRunning", From::running, on_menu(command::stop), 0, 0},
    {"StopStopsHidden", From::hidden, on_menu(command::stop), 0, 0},
    {"StopWhileStoppedDoesNothing", From::stopped, on_menu(command::stop), 0, 0},
    {"SingleSteps", From::stopped, on_menu(command::single), 0, 1},
    {"SingleWhileRunningDoesNothing", From::running, on_menu(command::single), 2, 0},
    {"SingleWhileHiddenDoesNothing", From::hidden, on_menu(command::single), 1, 0},
    {"KeyGStarts", From::stopped, on_keys("g"), 2, 0},
    {"KeyGStops", From::running, on_keys("g"), 0, 0},
    {"KeyGWhileHiddenDoesNothing", From::hidden, on_keys("g"), 1, 0},
    {"KeyHHides", From::running, on_keys("h"), 1, 0},
    {"KeyHShows", From::hidden, on_keys("h"), 2, 0},
    {"KeyOSteps", From::stopped, on_keys("o"), 0, 1},
    {"KeyRWhileRunningDoesNothing", From::running, on_keys("r"), 2, 0},
    {"ClearStops", From::hidden, on_menu(command::clear), 0, 0},
    {"BenchmarkStops", From::running, on_menu(command::benchmark), 0, 0},
};

void PrintTo(const Transition& row, std::ostream* out) {
    *out << row.name;
}

class RunStateTransition : public ProgramTest, public ::testing::WithParamInterface<Transition> {};

TEST_P(RunStateTransition, EndsInStateWithMenuMarks) {
    const Transition& row = GetParam();
    std::vector<Step> steps{keys("!")};  // a random soup, so that a step changes something
    for (Step& step : reach(row.from)) {
        steps.push_back(std::move(step));
    }
    std::uint32_t generation_before = 0;
    std::uint16_t state_before = 0;
    steps.push_back(at_idle([&] {
        generation_before = generation_count;
        state_before = run_state;
        retune_countdown = 7;
    }));
    steps.push_back(step_for(row.event));
    steps.push_back(at_idle([&] {
        EXPECT_EQ(run_state, row.to);
        if (!row.event.is_menu(command::clear)) {
            EXPECT_EQ(generation_count - generation_before, row.generations);
        }
        // Setting a request bit updates no marks; the event then changes nothing.
        if (row.from != From::hidden_with_request) {
            expect_menu_marks_follow_globals();
        }
        // Go and every Hide re-tune at the next tick.
        const bool retunes = row.event.is_menu(command::hide) || row.event.is_keys("h") ||
                             (state_before == 0 && row.to == 2);
        EXPECT_EQ(retune_countdown == 0, retunes);
    }));
    if (row.event.is_menu(command::benchmark)) {
        // The Benchmark dialog, open since the command, ends with Exit.
        steps.push_back(Action{[](platform::HeadlessBackend& b) { b.press_escape(); }});
    }
    EXPECT_EQ(run(std::move(steps)), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RunStateTransition, ::testing::ValuesIn(transitions),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

using RunControlTest = ProgramTest;

TEST_F(RunControlTest, FirstTickRetunesAndThenEveryTwentyFirst) {
    // The manual clock stands still during a tick, so each re-tune sets the period to
    // tick_delay exactly.
    EXPECT_EQ(run({
                  keys("!"),
                  at_idle([] { tick_delay = 10; }),
                  menu(command::go),
                  wait(99),
                  at_idle([] { EXPECT_EQ(generation_count, 0u) << "Go starts at 100 ms"; }),
                  wait(1),
                  at_idle([] {
                      EXPECT_EQ(generation_count, 1u);
                      EXPECT_EQ(retune_countdown, 20);
                      tick_delay = 50;  // taken at the next re-tune only
                  }),
                  wait(200),
                  at_idle([] { EXPECT_EQ(generation_count, 21u); }),
                  wait(10),
                  at_idle([] {
                      EXPECT_EQ(generation_count, 22u) << "the 21st tick after the first";
                      EXPECT_EQ(retune_countdown, 20);
                  }),
                  wait(49),
                  at_idle([] { EXPECT_EQ(generation_count, 22u) << "now 50 ms apart"; }),
                  wait(1),
                  at_idle([] { EXPECT_EQ(generation_count, 23u); }),
              }),
              0);
}

TEST(RetunePeriodTest, IsTheTickPlusATenthPlusTheDelayUpToTheLongestPeriod) {
    struct Case {
        DWORD elapsed;
        std::int16_t delay;
        DWORD period;
    };
    const Case cases[] = {
        {0, 0, 0},
        {9, 0, 9},
        {10, 0, 11},
        {100, 10, 120},
        {0, 10000, 10000},
        {0, -5, 0},
        {59577, 0, 65534},
        {59578, 0, 65535},
        {60000, 10000, 65535},
        {0xFFFFFFFF, 0, 65535},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(retune_period(c.elapsed, c.delay), c.period)
            << c.elapsed << " ms with a delay of " << c.delay;
    }
}

TEST(TickMillisecondsTest, IsTheTruncatedDurationBoundedByTheWindowSystemsReading) {
    using std::chrono::microseconds;
    struct Case {
        DWORD clock_difference;
        microseconds measured;
        DWORD tick;
    };
    const Case cases[] = {
        {1, microseconds(400), 0},  // a short tick that crossed a millisecond boundary
        {0, microseconds(900), 0},
        {6, microseconds(5700), 5},  // the truncated duration, not the boundaries crossed
        {5, microseconds(5200), 5},
        {0, microseconds(3000), 0},  // a clock that stood still during the tick decides
        {70000, microseconds(70000000), 70000},
        {2, microseconds(-10), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tick_milliseconds(c.clock_difference, c.measured), c.tick)
            << c.clock_difference << " ms read, " << c.measured.count() << " us measured";
    }
}

TEST_F(RunControlTest, FrameDelayKeysRetuneAtTheNextTick) {
    // m and s set 250 and 500 ms, f none; each re-tunes at the next tick. With no delay the
    // period is 0 ms and the keys still get through: g stops the run.
    EXPECT_EQ(run({
                  keys("!"),
                  menu(command::go),
                  wait(100),
                  keys("m"),
                  at_idle([] {
                      EXPECT_EQ(tick_delay, 250);
                      EXPECT_EQ(retune_countdown, 0);
                  }),
                  wait(10),  // the tick at 110 ms re-tunes to 250 ms
                  at_idle([] { EXPECT_EQ(generation_count, 2u); }),
                  wait(249),
                  at_idle([] { EXPECT_EQ(generation_count, 2u); }),
                  wait(1),
                  at_idle([] { EXPECT_EQ(generation_count, 3u); }),
                  keys("s"),
                  at_idle([] { EXPECT_EQ(tick_delay, 500); }),
                  keys("f"),
                  at_idle([] { EXPECT_EQ(tick_delay, 0); }),
                  wait(250),  // re-tunes to 0 ms: then a tick at every turn of the clock
                  wait(20),
                  at_idle([] { EXPECT_GE(generation_count, 20u); }),
                  keys("g"),
                  at_idle([] { EXPECT_EQ(run_state, 0); }),
              }),
              0);
}

TEST_F(RunControlTest, GoWithoutATimerShowsTheMessageAndStaysStopped) {
    EXPECT_EQ(run({
                  at_idle([] { platform::core().set_timer_limit(0); }),
                  menu(command::go),
                  at_idle([] {
                      EXPECT_EQ(run_state, 0);
                      EXPECT_FALSE(grayed(command::go));
                      expect_menu_marks_follow_globals();
                  }),
              }),
              0);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_EQ(backend.message_boxes()[0].request.text, "Failed on timer allocation");
    EXPECT_EQ(backend.message_boxes()[0].request.caption, "Morvel");
}

TEST_F(RunControlTest, RetuneWithoutATimerStopsTheRunAndShowsTheMessage) {
    EXPECT_EQ(run({
                  keys("!"),
                  menu(command::go),
                  at_idle([] { platform::core().set_timer_limit(0); }),
                  wait(100),
                  at_idle([] {
                      EXPECT_EQ(generation_count, 1u);
                      EXPECT_EQ(run_state, 0);
                      expect_menu_marks_follow_globals();
                  }),
              }),
              0);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_EQ(backend.message_boxes()[0].request.text, "Failed on timer allocation");
}

TEST_F(RunControlTest, RefreshWhileHiddenRequestsOnePaintOfEachWindow) {
    EXPECT_EQ(run({
                  keys("!"),
                  menu(command::view_boxes),
                  menu(command::go),
                  menu(command::hide),
                  at_idle([] {
                      SendMessage(main_hwnd, WM_CHAR, 'r', 0);
                      EXPECT_EQ(run_state, 1 | 4 | 8);
                      // Hiding the Boxes View takes its request back, so that the run does not
                      // wait for a paint that never comes.
                      SendMessage(main_hwnd, WM_COMMAND, command::view_boxes, 0);
                      EXPECT_EQ(run_state, 1 | 4);
                  }),
                  at_idle([] { EXPECT_EQ(run_state, 1) << "the main window's paint used it up"; }),
                  keys("h"),
                  at_idle([] { EXPECT_EQ(run_state, 2); }),
              }),
              0);
}

TEST_F(RunControlTest, NoTitleBarTwiceRestoresTheMenuWithTheMarksOfTheGlobals) {
    EXPECT_EQ(run({
                  keys("!"),
                  menu(command::view_boxes),
                  menu(command::view_cellcount),
                  menu(command::go),
                  menu(command::hide),
                  key_down(VK_ESCAPE),
                  at_idle([] {
                      EXPECT_FALSE(GetMenu(main_hwnd));
                      EXPECT_EQ(GetWindowLong(main_hwnd, GWL_STYLE) & WS_CAPTION, WS_BORDER);
                  }),
                  keys("5"),  // the scale changes while there is no menu to mark it
                  at_idle([] { EXPECT_EQ(scale_shift, 5); }),
                  key_down(VK_ESCAPE),
                  at_idle([] {
                      ASSERT_TRUE(GetMenu(main_hwnd));
                      EXPECT_EQ(GetWindowLong(main_hwnd, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
                      EXPECT_TRUE(checked(command::hide));
                      EXPECT_TRUE(checked(command::view_boxes));
                      EXPECT_TRUE(checked(command::view_cellcount));
                      EXPECT_TRUE(checked(command::for_scale(5)));
                      expect_menu_marks_follow_globals();
                  }),
              }),
              0);
}

}  // namespace
}  // namespace morvel::testing_support
