#pragma once
// The one way the framework ends the program at once (a window, window class or modeless dialog
// that cannot be created). Tests install a handler that throws, so that they can observe the exit
// instead of the test process ending.

namespace morvel {

using ExitHandler = void (*)(int status);

// Ends the program with `status`. Calls the installed handler first; if the handler returns,
// the process exits anyway.
[[noreturn]] void exit_program(int status);

// Installs `handler` (null restores plain process exit) and returns the previous one.
ExitHandler set_exit_handler(ExitHandler handler);

}  // namespace morvel
