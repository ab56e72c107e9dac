/*
 * Starts the watch first, then the QApplication and the backend, and runs the program; they are
 * destroyed in reverse, so the watch outlives both.
 */
#include "platform/qt/qt_program.h"

#include <QApplication>

#include "platform/qt/qt_backend.h"
#include "platform/qt/start_up_watch.h"

namespace platform::qt {

int run_qt_program(EntryPoint entry, const ResourceTable& resources, int argc, char** argv,
                   const ProgramOptions& options) {
    const StartUpWatch watch(argc > 0 ? argv[0] : "");
    QApplication application(argc, argv);
    QtBackend backend;
    return run_program(entry, resources, backend, options);
}

}  // namespace platform::qt
