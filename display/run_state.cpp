#include "display/run_state.h"

namespace morvel {

RunState run_state = run_stopped;

}  // namespace morvel
