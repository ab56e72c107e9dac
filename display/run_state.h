#pragma once
// The values of run_state (display_state.h): whether the run is stopped, running or running
// hidden, and the repaint requests of a hidden run.

#include <cstdint>

namespace morvel {

// 0 Stopped, 2 Running, 1 Hidden (running, nothing drawn). While Hidden, the request bits ask for
// one repaint each; a paint that honours one clears its bit. Only the exact value 1 counts as
// Hidden, so that a Hidden run with a request pending draws like a Running one.
using RunState = std::uint16_t;

inline constexpr RunState run_stopped = 0;
inline constexpr RunState run_hidden = 1;
inline constexpr RunState run_running = 2;
inline constexpr RunState main_repaint_request = 4;
inline constexpr RunState boxes_view_repaint_request = 8;

}  // namespace morvel
