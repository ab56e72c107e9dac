#pragma once
// The program's entry point, as the window system calls it.

#include "platform/win_types.h"

namespace morvel {

// Keeps the instance data for the framework and runs the main routine; the command line is not
// read. Returns the exit code.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

}  // namespace morvel
