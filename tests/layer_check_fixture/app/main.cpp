#include "platform/qt/qt_program.h"
