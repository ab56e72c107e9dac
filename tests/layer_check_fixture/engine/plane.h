#include "engine/step_mirror.h"
#include "platform/win_user.h"
