#include "app/start_pattern.h"

namespace morvel {

std::string start_pattern_file;

}  // namespace morvel
