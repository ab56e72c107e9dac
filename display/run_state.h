#pragma once
// Whether the run is stopped, running or running hidden. The main window sets it; the renderer
// and the Boxes View read it and use up its repaint requests.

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

extern RunState run_state;

}  // namespace morvel
