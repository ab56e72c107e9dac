#include "platform/core/core.h"
#include "platform/win_user.h"
