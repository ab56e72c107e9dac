// Runs the display demo in real windows:
//   morvel_display_demo_qt "scale=1 3d=0 boxes=1 density=35 gens=10"

#include "display/demo/display_demo.h"
#include "platform/qt/qt_program.h"

int main(int argc, char** argv) {
    platform::ProgramOptions options;
    if (argc > 1) {
        options.command_line = argv[1];
    }
    return platform::qt::run_qt_program(morvel::display_demo::demo_main,
                                        morvel::display_demo::demo_resources, argc, argv, options);
}
