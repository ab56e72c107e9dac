#pragma once
// Puts the display's process state back as the program starts with it.

namespace morvel {

// The colours and their blend table, the run state, the main window link and the state of the
// Boxes View and the Status window at their start values. Tests call it before and after each
// test, with no window left that a handle could name.
void reset_display_globals();

}  // namespace morvel
