#include "app/benchmark_dialog.h"

#include <string>

#include "app/app_state.h"
#include "app/benchmark_report.h"
#include "app/edit_history.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "engine/generation_step.h"
#include "engine/plane_operations.h"

namespace morvel {

using BenchmarkEntry = MessageMapEntry<BenchmarkDialog>;
constexpr BenchmarkEntry BenchmarkDialog::message_map[] = {
    BenchmarkEntry::on_command<&BenchmarkDialog::run_benchmark>(benchmark_control::go),
    BenchmarkEntry::end(),
};
static_assert(is_well_formed_map(BenchmarkDialog::message_map));

BenchmarkDialog::BenchmarkDialog(WindowObject* parent_object)
    : Dialog(parent_object, benchmark_dialog_id) {}

void BenchmarkDialog::setup_window() {
    gens_edit = new NumberEdit(this, benchmark_control::generations, benchmark_gens,
                               number_not_negative | number_not_zero, 0, 0);
}

void BenchmarkDialog::run_benchmark() {
    if (!gens_edit->validate()) {
        return;
    }
    const std::int32_t requested = gens_edit->get_value();
    benchmark_gens = requested;
    // Each run is one step to undo, recorded before the clock starts.
    edit_history.close_generations();
    record_generations();
    edit_history.close_generations();

    const DWORD start = timeGetTime();
    enable_dialog_item(hwnd, benchmark_control::go, FALSE);
    const HWND exit_button = GetDlgItem(hwnd, IDCANCEL);
    // The main window's timer is not running; Running only lets the engine's Stop, sent when a
    // box cannot be allocated, end the loop.
    run_state = run_running;

    // Only the generation step is timed. Each poll lets the window system collect what the user
    // did; the key or click that ends the run is taken from the queue and dropped.
    std::int32_t left = requested;
    MSG message;
    while (left > 0 && run_state == run_running) {
        generation_step();
        --left;
        if (PeekMessage(&message, hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD)) {
            break;
        }
        if (PeekMessage(&message, exit_button, WM_LBUTTONDOWN, WM_LBUTTONDOWN,
                        PM_REMOVE | PM_NOYIELD)) {
            break;
        }
    }
    const DWORD elapsed = timeGetTime() - start;

    enable_dialog_item(hwnd, benchmark_control::go, TRUE);
    mark_all_changed(1);
    const bool finished = left == 0 && run_state == run_running;
    run_state = run_stopped;
    if (!finished) {
        EndDialog(hwnd, IDCANCEL);
        return;
    }
    const std::string report = benchmark_report(requested, elapsed);
    MessageBox(hwnd, report.c_str(), "Morvel", MB_ICONINFORMATION);
}

}  // namespace morvel
