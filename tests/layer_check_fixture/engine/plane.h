#include "platform/win_user.h"
