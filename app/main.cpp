// The morvel executable: the program on the Qt presentation of the window system.

#include "app/program_resources.h"
#include "app/win_main.h"
#include "platform/qt/qt_program.h"

int main(int argc, char** argv) {
    return platform::qt::run_qt_program(morvel::WinMain, morvel::program_resources, argc, argv);
}
