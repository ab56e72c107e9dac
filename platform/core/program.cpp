/*
 * Runs a program's entry point inside a session that lasts for that one call, and lets a caller
 * work off pending messages.
 */
#include "platform/program.h"

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

namespace platform {

Session::Session(Backend& backend, const ResourceTable& resources) : core_(backend, resources) {}

Session::~Session() = default;

int run_program(EntryPoint entry, const ResourceTable& resources, Backend& backend,
                const ProgramOptions& options) {
    Session session(backend, resources);
    if (options.previous_instance)
        register_classes_of_previous_program();
    // A writable copy, which lives until the entry point returns.
    std::string command_line = options.command_line;
    return entry(session.instance(), options.previous_instance, command_line.data(),
                 options.show_command);
}

int dispatch_pending_messages() {
    int dispatched = 0;
    MSG msg;
    // The limit ends the loop even if handlers keep posting messages.
    while (dispatched < 10000 && PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
            break;
        // The removing call may fetch a different message than the peek saw; a WM_QUIT goes back
        // to the front for the outer loop.
        if (msg.message == WM_QUIT) {
            state().queue.push_front(msg);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++dispatched;
    }
    return dispatched;
}

}  // namespace platform
