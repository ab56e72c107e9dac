// The morvel executable: the program on the Qt presentation of the window system.

#include "app/program_resources.h"
#include "app/win_main.h"
#include "platform/qt/qt_program.h"

int main(int argc, char** argv) {
    // "morvel FILE" opens FILE once the window is up; the whole argument is the file's name.
    platform::ProgramOptions options;
    if (argc == 2) {
        options.command_line = argv[1];
    }
    return platform::qt::run_qt_program(morvel::WinMain, morvel::program_resources, argc, argv,
                                        options);
}
