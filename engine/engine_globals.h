#pragma once
// Puts the engine's process state back as the program starts with it.

namespace morvel {

// The view state, the rule masks, the seed, the cell counting and the box limit at their start
// values, the console EngineUi installed, the allocation hooks for tests lifted, and the step's
// threads and parts at their defaults. The plane's own blocks and lists stay as they are:
// plane_init and plane_shutdown own them. Tests call it before and after each test, so that no
// value of one test reaches the next.
void reset_engine_globals();

}  // namespace morvel
