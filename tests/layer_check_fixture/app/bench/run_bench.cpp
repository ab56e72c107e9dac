#include "platform/headless/headless_backend.h"
#include "platform/core/internal/core_state.h"
