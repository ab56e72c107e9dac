#include "platform/qt/qt_program.h"
#include "runner/runner_ui.h"
