#pragma once
// The whole programming interface of our window system in one include, for program code.

#include "platform/win_commdlg.h"
#include "platform/win_dialogs.h"
#include "platform/win_gdi.h"
#include "platform/win_keys.h"
#include "platform/win_messages.h"
#include "platform/win_profile.h"
#include "platform/win_resources.h"
#include "platform/win_styles.h"
#include "platform/win_system.h"
#include "platform/win_types.h"
#include "platform/win_user.h"
