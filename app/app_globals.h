#pragma once
// Puts the program's own process state back as it starts with it.

namespace morvel {

// The main window's run timer tuning, its stored place and key flag, the pattern folders and the
// Open dialog's choice, the command line's pattern file and the benchmark's generation count at
// their start values. Tests call it before and after each test, so that no value of one test
// reaches the next.
void reset_app_globals();

}  // namespace morvel
