// MessageBeep: the backend sounds the beep (the headless backend records it for tests).

#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

using namespace platform;

BOOL MessageBeep(UINT type) {
    state().backend.beep(type);
    return TRUE;
}
