#pragma once
// Puts the pattern layer's process state back as the program starts with it.

namespace morvel {

// The pattern information texts at their start values and the save date taken from the system
// clock again. Tests call it before and after each test, so that no text of one reaches the
// next.
void reset_patterns_globals();

}  // namespace morvel
