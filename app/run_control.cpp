// Go, Stop, Hide, Single and refresh, the run tick with its self-tuning timer, and the menu
// marks that follow the run state.

#include <algorithm>
#include <chrono>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/edit_history.h"
#include "app/main_window.h"
#include "app/retune_period.h"
#include "display/cell_renderer.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/generation_step.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "engine/view_state.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

// Holds only until the first tick, which re-tunes at once because start_run sets the countdown to
// 0.
constexpr UINT first_tick_period_ms = 100;
constexpr DWORD longest_period_ms = 65535;

void report_timer_failure(HWND window) {
    MessageBox(window, "Failed on timer allocation", "Morvel", MB_OK);
}

}  // namespace

// A 50 ms tick with a delay of 10 gives 50 + 5 + 10 = 65 ms. A sum that wraps round comes out
// below elapsed_ms, which is how the overflow is noticed; 60000 ms gives more than 66000 and is
// cut to 65535.
DWORD retune_period(DWORD elapsed_ms, std::int16_t delay_ms) {
    const DWORD period =
        elapsed_ms + elapsed_ms / 10 + static_cast<DWORD>(std::max<int>(delay_ms, 0));
    return period < elapsed_ms ? longest_period_ms : std::min(period, longest_period_ms);
}

DWORD tick_milliseconds(DWORD clock_difference_ms, std::chrono::steady_clock::duration measured) {
    const auto whole_ms = std::chrono::duration_cast<std::chrono::milliseconds>(measured).count();
    // A negative count would turn into a huge period in the unsigned cast.
    if (whole_ms < 0)
        return 0;
    // Compared as 64-bit values, so a long measurement is not cut before the comparison; the
    // smaller one fits a DWORD.
    return static_cast<DWORD>(std::min<long long>(clock_difference_ms, whole_ms));
}

void MainWindow::start_run() {
    if (run_state != run_stopped) {
        return;
    }
    // The timer comes first: if it fails, the state and the menu still say stopped.
    if (!SetTimer(hwnd, run_timer_id, first_tick_period_ms, nullptr)) {
        report_timer_failure(hwnd);
        return;
    }
    run_state = run_running;
    // A run is a step of its own: the first tick records it.
    edit_history.close_generations();
    update_menu_state();
    retune_countdown = 0;
}

void MainWindow::stop_run() {
    if (run_state == run_stopped) {
        return;
    }
    KillTimer(hwnd, run_timer_id);
    // Hidden generations may not be on the screen, so the whole view is marked. A pending refresh
    // makes this test fail, but request_refresh has marked everything already.
    if (run_state == run_hidden) {
        mark_all_changed(1);
    }
    run_state = run_stopped;
    edit_history.close_generations();
    update_menu_state();
}

void MainWindow::toggle_hide() {
    if (run_state == run_running) {
        run_state = run_hidden;
        update_menu_state();
    } else if (run_state == run_hidden) {
        run_state = run_running;
        update_menu_state();
        mark_all_changed(1);
    }
    // Drawing or not drawing changes how long a tick takes, so the period is measured again at the
    // next tick.
    retune_countdown = 0;
}

void MainWindow::single_step() {
    if (run_state != run_stopped) {
        return;
    }
    // Recorded before the step, while the plane still holds the generation that undo returns to.
    record_generations();
    generation_step();
    const HDC dc = GetDC(hwnd);
    paint_changed(dc);
    ReleaseDC(hwnd, dc);
}

void MainWindow::request_refresh() {
    if (run_state != run_hidden) {
        return;
    }
    // With a request bit added the state no longer equals run_hidden, so a second refresh returns
    // above and toggle_hide leaves the state alone until the bits are cleared.
    run_state |= main_repaint_request;
    if (show_boxes_view) {
        run_state |= boxes_view_repaint_request;
    }
    mark_all_changed(1);
}

LONG MainWindow::on_run_tick(WPARAM, LPARAM) {
    const DWORD t0 = timeGetTime();
    const auto started = std::chrono::steady_clock::now();
    // The tick that a Stop left queued belongs to the run just recorded.
    if (run_state != run_stopped) {
        record_generations();
    }
    generation_step();
    const HDC dc = GetDC(hwnd);
    paint_changed(dc);
    ReleaseDC(hwnd, dc);
    // The time covers recording, computing and painting. The unsigned subtraction stays right when
    // the millisecond clock wraps round to 0 during the tick.
    const DWORD elapsed =
        tick_milliseconds(timeGetTime() - t0, std::chrono::steady_clock::now() - started);
    const DWORD period = retune_period(elapsed, tick_delay);

    // A tick already queued when the run was stopped still computes and draws its generation.
    if (run_state == run_stopped) {
        return 0;
    }
    // After a re-tune the countdown is 20: the next twenty ticks take it to 0 and return here, and
    // the one after them goes on to re-tune.
    if (retune_countdown-- != 0) {
        return 0;
    }
    KillTimer(hwnd, run_timer_id);
    if (SetTimer(hwnd, run_timer_id, period, nullptr)) {
        retune_countdown = retune_interval;
    } else {
        // Stopped before the message box, whose own message loop could otherwise deliver commands
        // while the state still said running without a timer.
        stop_run();
        report_timer_failure(hwnd);
    }
    return 0;
}

// Also the place where scale_shift changes: the mark of the old scale has to go before the new
// value replaces it. Without a new scale, only the marks and enabled items are refreshed.
void MainWindow::update_menu_state(ScaleChange change, std::int16_t new_scale) {
    if (change == ScaleChange::to_new_scale) {
        check_menu_item(command::for_scale(scale_shift), FALSE);
        scale_shift = new_scale;
    }
    check_menu_item(command::for_scale(scale_shift), TRUE);
    check_menu_item(command::view_boxes, show_boxes_view ? TRUE : FALSE);
    check_menu_item(command::view_cellcount, count_cells ? TRUE : FALSE);
    const BOOL stopped = run_state == run_stopped ? TRUE : FALSE;
    enable_menu_item(command::go, stopped);
    enable_menu_item(command::single, stopped);
    enable_menu_item(command::stop, !stopped);
    enable_menu_item(command::hide, !stopped);
    check_menu_item(command::hide, run_state == run_hidden ? TRUE : FALSE);
    update_edit_menu();
}

}  // namespace morvel
