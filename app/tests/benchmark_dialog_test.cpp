/*
 * Drives the benchmark dialog on a headless backend: scripted steps type a count and press Go or
 * Exit, while a poll hook acts inside the running benchmark loop to advance the clock or send
 * input. The steps are queued before execute() is called, because that call returns only when the
 * dialog has closed. The tests then check the message boxes, the generation count, the stored
 * count and the run state.
 */
#include "app/benchmark_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/app_state.h"
#include "dialog_fixture.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/box_records.h"
#include "engine/life_plane.h"

namespace morvel::testing {
namespace {

using platform::HeadlessBackend;
namespace id = benchmark_control;

class BenchmarkDialogTest : public DialogTest {
  protected:
    BenchmarkDialogTest() {
        // A blinker: it never dies, so every generation computes something.
        for (std::uint32_t x = 0; x < 3; ++x) {
            // A row of three cells, at columns 10 to 12 of row 10 counted from 2100000000. The
            // repaint test relies on this position for its pixel checks.
            set_cell(2100000010 + x, 2100000010);
        }
    }

    // Calls `during_run` at every poll of the benchmark loop (while the run state is Running),
    // with the number of generations computed so far.
    void while_running(std::function<void(HeadlessBackend&, std::uint32_t generations)> during) {
        // The run state is tested at each poll, so polls made while no benchmark is running are
        // ignored. The hook owns the callback, but whatever the callback captures by reference
        // must outlive the run.
        backend.set_poll_hook([during = std::move(during)](HeadlessBackend& b) {
            if (run_state == run_running) {
                during(b, generation_count);
            }
        });
    }
    // Only the pointer is captured and it is read when the step runs, so the text must still exist
    // during execute().
    void start_with(const char* count) {
        script({[count](HeadlessBackend& b) {
            b.set_control_text(b.dialog(), id::generations, count);
            b.click_control(b.dialog(), id::go);
        }});
    }
    void then_exit() {
        script({[](HeadlessBackend& b) { b.click_control(b.dialog(), IDCANCEL); }});
    }

    BenchmarkDialog dialog{owner};
};

// One finished run: the clock moves by elapsed_ms in total. For example 83456 ms is 60000 + 23456,
// reported as 1 min 23.456 sec, and 7500000 ms is 2 hours and 5 minutes, with plural units.
struct ReportCase {
    const char* name;
    const char* count;
    DWORD elapsed_ms;
    const char* report;
};

TEST_F(BenchmarkDialogTest, ReportsTheTimeOfAFinishedRunAndStaysOpen) {
    const ReportCase cases[] = {
        {"one generation", "1", 250, "1 Generation executed in:\r\n0.250 sec"},
        {"a minute", "10", 60000, "10 Generations executed in:\r\n1 min 0.000 sec"},
        {"an hour", "10", 3600000, "10 Generations executed in:\r\n1 hr 0 min 0.000 sec"},
        {"two hours five minutes", "3", 7500000,
         "3 Generations executed in:\r\n2 hrs 5 mins 0.000 sec"},
        {"the worked example", "2500", 83456,
         "2500 Generations executed in:\r\n1 min 23.456 sec"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Generations and message boxes add up over the cases, so each case is judged by its
        // difference from these two values.
        const std::uint32_t before = generation_count;
        const std::size_t shown_before = backend.message_boxes().size();
        bool timed = false;
        // The hook can be called many times in one run; the flag lets the clock advance only once,
        // so the reported time is exactly the case's.
        while_running([&](HeadlessBackend& b, std::uint32_t) {
            if (!timed) {
                b.advance_clock(c.elapsed_ms);
                timed = true;
            }
        });
        BenchmarkDialog benchmark(owner);
        script({[&](HeadlessBackend& b) {
            b.set_control_text(b.dialog(), id::generations, c.count);
            b.press_enter();  // Go is the default button
        }});
        // Reached after the report: Go can be used again, and the dialog has to be closed by hand,
        // which shows that a finished run leaves it open.
        script({[&](HeadlessBackend& b) {
            EXPECT_TRUE(b.control_enabled(b.dialog(), id::go));
            b.click_control(b.dialog(), IDCANCEL);
        }});
        EXPECT_EQ(benchmark.execute(), IDCANCEL);
        ASSERT_EQ(backend.message_boxes().size(), shown_before + 1);
        const auto& shown = backend.message_boxes().back().request;
        EXPECT_EQ(shown.text, c.report);
        EXPECT_EQ(shown.caption, "Morvel");
        EXPECT_EQ(shown.type, MB_ICONINFORMATION);
        EXPECT_EQ(generation_count - before, static_cast<std::uint32_t>(std::atoi(c.count)));
        EXPECT_EQ(benchmark_gens, std::atoi(c.count));
        EXPECT_EQ(run_state, run_stopped);
    }
}

struct RefusedCase {
    const char* count;
    const char* message;
};

TEST_F(BenchmarkDialogTest, RefusesAnInvalidCountWithTheFocusOnTheField) {
    const RefusedCase cases[] = {
        {"0", "Please enter a none-zero number"},
        {"-5", "Please enter a positive number"},
        {"", "Please enter a number"},
        {"abc", "Please enter a number"},
    };
    // The steps for all four counts are queued first and then played in a single dialog, so each
    // refusal must leave it usable for the next. The steps refer to the elements of cases, which
    // outlive execute() below.
    for (const RefusedCase& c : cases) {
        start_with(c.count);
        script({[&](HeadlessBackend& b) {
            EXPECT_EQ(GetFocus(), b.control(b.dialog(), id::generations)) << c.count;
            EXPECT_TRUE(b.control_enabled(b.dialog(), id::go));
        }});
    }
    then_exit();
    EXPECT_EQ(dialog.execute(), IDCANCEL);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{cases[0].message, cases[1].message,
                                                         cases[2].message, cases[3].message}));
    // A refused count neither computes a generation nor replaces the stored count.
    EXPECT_EQ(generation_count, 0u);
    EXPECT_EQ(benchmark_gens, default_benchmark_gens);
}

struct InterruptionCase {
    const char* name;
    std::function<void(HeadlessBackend&)> interrupt;
};

TEST_F(BenchmarkDialogTest, AKeyOrAClickOnExitEndsTheRunAndClosesWithoutAReport) {
    const InterruptionCase cases[] = {
        {"a key in the count field",
         [](HeadlessBackend& b) {
             SetFocus(b.control(b.dialog(), id::generations));
             b.type_char('x');
         }},
        {"a key on the dialog",
         [](HeadlessBackend& b) {
             SetFocus(b.dialog());
             b.press_key(VK_SPACE, ' ');
         }},
        {"a click on Exit", [](HeadlessBackend& b) { b.click_control(b.dialog(), IDCANCEL); }},
    };
    for (const InterruptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t before = generation_count;
        bool interrupted = false;
        while_running([&](HeadlessBackend& b, std::uint32_t generations) {
            // Counted from the start of this case, as the generation count carries on from the one
            // before. The flag keeps the input to a single key or click even if several polls see
            // the same generation.
            if (!interrupted && generations - before == 7) {
                c.interrupt(b);
                interrupted = true;
            }
        });
        BenchmarkDialog benchmark(owner);
        // The count is far beyond the seventh generation, so only the interruption can end the run
        // so early. No step to close the dialog follows, because the interruption itself must do
        // that.
        script({[](HeadlessBackend& b) {
            b.set_control_text(b.dialog(), id::generations, "100000");
            b.click_control(b.dialog(), id::go);
        }});
        EXPECT_EQ(benchmark.execute(), IDCANCEL);
        EXPECT_TRUE(interrupted);
        // The generation during whose polls the input arrived is the last one.
        EXPECT_LE(generation_count - before, 8u);
        EXPECT_TRUE(backend.message_boxes().empty());
        EXPECT_EQ(run_state, run_stopped);
        // The count is stored although the run was cut short.
        EXPECT_EQ(benchmark_gens, 100000);
    }
}

TEST_F(BenchmarkDialogTest, AnInterruptionAfterTheLastGenerationStillReports) {
    while_running([](HeadlessBackend& b, std::uint32_t generations) {
        // The fifth generation is the last one asked for, so the key comes when nothing is left to
        // interrupt. The run counts as finished and the dialog stays open, which is why a closing
        // step is queued. The clock is never advanced, hence 0.000 sec.
        if (generations == 5) {
            b.type_char('x');
        }
    });
    start_with("5");
    then_exit();
    EXPECT_EQ(dialog.execute(), IDCANCEL);
    EXPECT_EQ(generation_count, 5u);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_EQ(backend.message_boxes()[0].request.text,
              "5 Generations executed in:\r\n0.000 sec");
}

TEST_F(BenchmarkDialogTest, AnEngineAllocationFailureEndsTheRunWithoutAReport) {
    // The records allocated so far are all there will be; an R-pentomino soon spreads over more
    // boxes than that.
    const std::pair<std::uint32_t, std::uint32_t> r_pentomino[] = {
        {2100000201, 2100000200}, {2100000202, 2100000200}, {2100000200, 2100000201},
        {2100000201, 2100000201}, {2100000201, 2100000202}};
    for (auto [x, y] : r_pentomino) {
        set_cell(x, y);
    }
    // With the limit at the number already allocated, the first request for a further record fails
    // in the middle of the run.
    set_box_record_limit(box_records_allocated());
    start_with("1000");
    // No closing step was queued: the dialog has to end by itself after the failure, and the
    // engine's message must be the only one shown.
    EXPECT_EQ(dialog.execute(), IDCANCEL);
    EXPECT_LT(generation_count, 1000u);
    EXPECT_EQ(owner->stops, 1);
    EXPECT_EQ(message_texts(), std::vector<std::string>{"create(): malloc error"});
    EXPECT_EQ(run_state, run_stopped);
    EXPECT_EQ(benchmark_gens, 1000);
}

TEST_F(BenchmarkDialogTest, TheEndOfARunRepaintsTheMainWindowAndTheBoxesView) {
    show_boxes_view = 1;
    ShowWindow(boxes_view_hwnd, SW_SHOW);
    // Handles the painting caused by showing the window now, so that it cannot wipe out the marks
    // set later and pass for the repaint under test.
    dispatch_pending();
    constexpr COLORREF marker = RGB(255, 0, 255);
    const auto mark = [](HWND window) {
        const HDC dc = GetDC(window);
        // The pixel lies in cell (15, 15) at 4 pixels a cell, away from the blinker, so a repaint
        // must turn it back to the background colour.
        SetPixel(dc, 60, 60, marker);
        ReleaseDC(window, dc);
    };
    script({[&](HeadlessBackend& b) {
        mark(main_hwnd);
        mark(boxes_view_hwnd);
        b.set_control_text(b.dialog(), id::generations, "3");
        b.click_control(b.dialog(), id::go);
    }});
    script({[&](HeadlessBackend& b) {
        // Erased and drawn anew while the report was up.
        EXPECT_EQ(b.pixel(main_hwnd, 60, 60), background_color);
        EXPECT_EQ(b.pixel(boxes_view_hwnd, 60, 60), background_color);
        // After three generations, an odd number, the row has become a column at x = 11 from y = 9
        // to 11. Pixel (44, 36) is the corner of its top cell, and the former left cell (10, 10)
        // is dead.
        EXPECT_EQ(b.pixel(main_hwnd, 11 * 4, 9 * 4), cell_color) << "the blinker, upright";
        EXPECT_EQ(b.pixel(main_hwnd, 10 * 4, 10 * 4), background_color);
        b.click_control(b.dialog(), IDCANCEL);
    }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);
    EXPECT_EQ(backend.message_boxes().size(), 1u);
}

}  // namespace
}  // namespace morvel::testing
