// Runs the window system's demo program in real windows: "morvel_platform_demo_qt idle=5000"
// sits idle for five seconds, "run=5000" ticks for five seconds, no argument runs until closed.

#include "platform/demo/demo_program.h"
#include "platform/qt/qt_program.h"

int main(int argc, char** argv) {
    platform::ProgramOptions options;
    if (argc > 1)
        options.command_line = argv[1];
    return platform::qt::run_qt_program(platform_demo::demo_main, platform_demo::demo_resources,
                                        argc, argv, options);
}
