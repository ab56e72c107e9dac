#pragma once
// The main window's run timer: its id, how often it re-tunes, and its period after a re-tune, the
// tick's own duration plus a tenth, plus the frame delay, as the 16-bit count that a timer period
// is.

#include <chrono>
#include <cstdint>

#include "platform/win_types.h"

namespace morvel {

// The run timer of the main window.
constexpr unsigned run_timer_id = 1;
// A re-tune comes on every 21st tick.
constexpr std::int16_t retune_interval = 20;

// A tick longer than about a minute gives the longest period, 65535 ms, rather than one wrapped
// round to a short period; a negative delay counts as none.
DWORD retune_period(DWORD elapsed_ms, std::int16_t delay_ms);

// The tick's duration in whole milliseconds, from the window system's clock and the steady clock
// read around the same tick. The difference of two millisecond readings counts the millisecond
// boundaries the tick crossed: a 0.4 ms tick that straddles one reads 1 ms, and a period re-tuned
// from that holds a run of sub-millisecond ticks to one a millisecond. The steady clock's
// duration, truncated, reads such a tick as 0 ms. The window system's reading stays the upper
// bound, so that under a clock that stands still during a tick it decides.
DWORD tick_milliseconds(DWORD clock_difference_ms, std::chrono::steady_clock::duration measured);

}  // namespace morvel
