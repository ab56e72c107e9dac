#pragma once
// The pattern file named on the command line ("morvel FILE"), opened at the window's centre once
// the main window is up, as the Open command opens a file. Empty: none was named.

#include <string>

namespace morvel {

extern std::string start_pattern_file;

}  // namespace morvel
