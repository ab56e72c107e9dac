/*
 * Sends engine messages to standard error, turns the main window's Stop command into a flag for
 * the generation loop, and flushes the counters before exiting.
 */
#include "runner/runner_ui.h"

#include <cstdio>
#include <cstdlib>

namespace morvel {

void RunnerUi::send_command(UiWindow window, unsigned id) {
    if (window == UiWindow::main && id == stop_command_id) {
        stop_requested = true;
    }
}

void RunnerUi::message_box(const UiWindow*, const char* text, const char*, MessageIcon) {
    std::fprintf(stderr, "morvel-run: %s\n", text);
}

void RunnerUi::exit_program(int status) {
    std::fflush(stdout);
    std::exit(status);
}

}  // namespace morvel
