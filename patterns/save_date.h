#pragma once
// The date and time the writer stamps on the owner line, from a clock that tests can replace.

#include <ctime>
#include <string>

namespace morvel {

// Gives the broken-down local time of "now".
using LocalTimeSource = std::tm (*)();

// Installs `source` (null restores the system's local time) and returns the previous one.
LocalTimeSource set_local_time_source(LocalTimeSource source);
std::tm current_local_time();

// The 24-character form 'Www Mmm dd hh:mm:ss yyyy' with English day and month names and the day
// of the month zero-padded, e.g. "Mon Jan 03 10:20:30 1994". Fields out of their range are
// clamped to it; years past 9999 give more than four digits.
std::string format_save_date(const std::tm& time);

}  // namespace morvel
