#include "platform/core/internal/core_state.h"
#include "platform/core/core.h"
