/*
 * Keeps one process-wide state, the starting flag, the program name and the handler that was there
 * before, and a message handler that reads it. Constructor and destructor install and remove that
 * handler, so only one watch may exist at a time.
 */
#include "platform/qt/start_up_watch.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <string>

namespace platform::qt {
namespace {

std::atomic<bool> starting{false};
std::string program_name;
QtMessageHandler previous_handler = nullptr;

void watch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (starting && message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        const std::string text =
            program_name + ": the window system cannot start: " + message.toStdString() + "\n";
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        // Qt is in the middle of starting and may hold its own locks: nothing of it runs again.
        _exit(1);
    }
    if (previous_handler)
        previous_handler(type, context, message);
}

}  // namespace

StartUpWatch::StartUpWatch(const char* program) {
    const std::string path = program ? program : "";
    // "/opt/life" gives "life"; with no slash, npos + 1 wraps to 0 and the whole string stays.
    program_name = path.substr(path.rfind('/') + 1);
    // Set after the name, which the handler prints.
    starting = true;
    previous_handler = qInstallMessageHandler(watch);
}

StartUpWatch::~StartUpWatch() {
    starting = false;
    qInstallMessageHandler(previous_handler);
    previous_handler = nullptr;
}

void StartUpWatch::presentation_running() {
    starting = false;
}

}  // namespace platform::qt
