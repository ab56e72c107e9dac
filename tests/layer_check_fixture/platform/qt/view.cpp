#include "platform/core/internal/core_state.h"
#include "platform/core/core.h"
#include "e2e/support/x_server.h"
