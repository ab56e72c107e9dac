#pragma once
// Starting a program on the Qt backend:
//
//   int main(int argc, char** argv) {
//     return platform::qt::run_qt_program(WinMain, program_resources, argc, argv);
//   }
//
// QT_QPA_PLATFORM chooses where the windows appear (xcb on a desktop, offscreen without one).

#include "platform/program.h"

namespace platform::qt {

// Makes the QApplication from the command line (Qt's own options such as -platform are taken
// out of it), runs the entry point in a session on a Qt backend, and returns its exit code.
int run_qt_program(EntryPoint entry, const ResourceTable& resources, int argc, char** argv,
                   const ProgramOptions& options = {});

}  // namespace platform::qt
