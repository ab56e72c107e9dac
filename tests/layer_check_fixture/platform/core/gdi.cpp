#include "platform/qt/qt_backend.h"
#include "platform/core/internal/core_state.h"
