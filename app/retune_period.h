#pragma once
// The run timer's period after a re-tune: the tick's own duration plus a tenth, plus the frame
// delay, as the 16-bit count that a timer period is.

#include <cstdint>

#include "platform/win_types.h"

namespace morvel {

// A tick longer than about a minute gives the longest period, 65535 ms, rather than one wrapped
// round to a short period; a negative delay counts as none.
DWORD retune_period(DWORD elapsed_ms, std::int16_t delay_ms);

}  // namespace morvel
