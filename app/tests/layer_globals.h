#pragma once
// Every layer's globals that the program reaches, at their start values, for the fixtures of the
// program's tests. The window system's own globals are reset apart (reset_platform_globals),
// since that must happen with no session open.

#include "app/app_state.h"
#include "display/display_state.h"
#include "engine/engine_state.h"
#include "framework/framework_state.h"
#include "patterns/patterns_state.h"

namespace morvel {

inline void reset_every_layer_globals() {
    reset_engine_globals();
    reset_patterns_globals();
    reset_framework_globals();
    reset_display_globals();
    reset_app_globals();
}

}  // namespace morvel
